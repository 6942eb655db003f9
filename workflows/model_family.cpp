/*
 * Keeps an operator's family choice for a model: the Family= value is written into that model's
 * section of the configuration file, and only when that write succeeds does the session, if it is
 * running that model, take the new family.
 */
#include "workflows/model_family.h"

#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "workflows/config_file.h"

namespace stampa {

bool KeepModelFamily(Session& session, const std::string& model, PrinterFamily family) {
    const std::string section = ModelSection(session.logos.StartDirectory, model);
    const std::string folder =
        session.logos.StartDirectory.empty() ? "." : session.logos.StartDirectory;
    if (section.empty() || !WriteConfigurationValue(ConfigurationPath(folder), section, "Family",
                                                    FamilyName(family))) {
        ShowInformation(session.channel, FormatText(msg::kCannotKeepSetting, model.c_str()));
        return false;
    }
    if (model == session.logos.PrinterModel)
        session.logos.Family = session.logos.CommandFamily.value_or(family);
    ReportOutcome(session.channel, FormatText(msg::kFamilyKept, model.c_str(), FamilyName(family)));
    return true;
}

}  // namespace stampa
