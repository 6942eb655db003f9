/*
 * Copies one session's pick and conversion settings into another, field by field. The printer's
 * own fields (model, paper dots, family, cutter, the NV and FLASH state) and the four lists other
 * than SelectedLogos stay as they were.
 */
#include "logos/logo_store.h"

namespace stampa {

void CopyPick(const LogoStore& from, LogoStore& to) {
    CopyLogoList(from.SelectedLogos, to.SelectedLogos);
    // Atomics cannot be copy-assigned, so each one is loaded and stored on its own; the values are
    // not one snapshot.
    to.LogosPicked = from.LogosPicked.load();
    to.SelectedCount = from.SelectedCount.load();
    to.SelectedBytes = from.SelectedBytes.load();
    to.CurrentLogo = from.CurrentLogo.load();
    to.StartDirectory = from.StartDirectory;
    to.PaperProfile = from.PaperProfile;
    to.PictureCache = from.PictureCache;
    to.StrictWidth = from.StrictWidth;
    to.NoCut = from.NoCut;
    to.MethodSetting = from.MethodSetting.load();
    to.Tone = from.Tone.load();
    to.CommandMethod = from.CommandMethod;
    to.CommandTone = from.CommandTone;
    to.CommandFamily = from.CommandFamily;
}

}  // namespace stampa
