// The printer's automatic top and bottom logos (FS ( E): an NV graphic it
// prints by itself at the top and/or bottom of every receipt, so the shop's
// logo appears without the point-of-sale software asking for it.
//
// What the printer holds is learned from its answer (function 61) where the
// link reads, and from the record of what Stampa set over the link
// (logos/auto_logo_record.h) where it cannot. Runs on the caller's
// (user-interface) thread; every answer is waited for at most 2000 ms.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "logos/auto_logo_record.h"
#include "protocol/commands.h"
#include "transfer/job_failure.h"
#include "transfer/printer_queries.h"
#include "transfer/session.h"

namespace stampa {

// What is known of the printer's automatic logos, and which parts it told itself.
struct AutoLogoView {
    KnownAutoLogos known;
    bool topConfirmed = false;
    bool bottomConfirmed = false;
    bool powerOnConfirmed = false;
    // LinkFailed: the question could not be sent or the link failed; Garbled:
    // an answer came that cannot be understood. Either ends the asking and
    // fails what was to follow. Answered otherwise (a silent printer, a link
    // that cannot read: the record stands for it).
    QueryResult asked = QueryResult::Answered;
    bool silent = false;  // the printer said nothing to the first question
    bool Failed() const { return ExchangeFailed(asked); }
};

// Asks where the link reads (a printer silent on the top question is not
// asked the rest: it does not know the command); the record fills what it
// did not tell. `askTriggers`: the power-on setting too.
AutoLogoView LearnAutoLogos(Session& session, bool askTriggers = false);

// Before NV graphics are deleted (a download dropping keys, "delete all", a
// delete): as LearnAutoLogos, but a printer that stayed silent on FS ( E is
// remembered (by holder, with its firmware, in the model's record) and not
// asked again for a day or until its firmware changes, so it costs its
// silence's wait once a day, not once a job.
inline constexpr long long kSilentRememberedSeconds = 24 * 60 * 60;
AutoLogoView LearnAutoLogosBeforeDeletes(Session& session);

// Where the asking failed (AutoLogoView::Failed): says so — "通讯失败，请重试!"
// or "打印机应答无效" — and reports the outcome failed. True when it failed.
bool AutoLogoAskingFailed(Session& session, const AutoLogoView& view);

// A change the operator asks for; a part left nullopt stays as it is. A
// setting with `set` false cancels it.
struct AutoLogoChange {
    std::optional<AutoLogoSetting> top;
    std::optional<AutoLogoSetting> bottom;
    std::optional<bool> atPowerOn;
};

// The steps of a change (workflows/auto_logos.h goes through them):
// - where the printer's key list can be read, a key of the change it lacks is
//   refused; where it cannot, the operator is told the setting cannot be
//   confirmed. False, after saying so: refused, or the exchange failed.
bool AutoLogoKeysHeld(Session& session, const AutoLogoChange& change);
// - the commands the change needs against what the printer holds: a part it
//   told it holds already is left out;
std::vector<Bytes> AutoLogoCommands(const AutoLogoChange& change, const AutoLogoView& before);
// - the job: a line feed (the printer takes them at a line's start), the
//   commands, the flush, on the link of `handle`;
JobError RunAutoLogoChange(PortHandleValue handle, const std::vector<Bytes>& commands);
// - after the writes, whether what the printer tells now is what was sent
//   (a part it does not tell counts as taken);
bool AutoLogoChangeTaken(const AutoLogoChange& change, const AutoLogoView& after);
// - the record of what was set over the session's link.
void RecordAutoLogoChange(Session& session, const AutoLogoChange& change);

// Deleting NV graphics: the automatic logos known to be set on one of `keys`
// (on any key for `all`), which the delete cancels first.
std::vector<AutoLogoPlace> AutoLogosOnKeys(const AutoLogoView& view,
                                           const std::vector<std::string>& keys, bool all);
// A line feed, then function 60 for each place; true when every write went.
bool SendAutoLogoCancels(PortHandleValue handle, const std::vector<AutoLogoPlace>& places);
// After the cancels went: the record says so for the session's link. The
// notice "已先取消顶部自动logo（NV图形 01）" names each; empty for none.
void RecordAutoLogoCancels(Session& session, const std::vector<AutoLogoPlace>& places);
// The same for the printer on port `portName` (one of a fleet's).
void RecordAutoLogoCancels(Session& session, const std::string& portName,
                           const std::vector<AutoLogoPlace>& places);
std::string AutoLogoCancelNotice(const AutoLogoView& view,
                                 const std::vector<AutoLogoPlace>& places);

// What the question before a change to NV graphics says of the automatic
// logos it touches, a line each: a key of `replaced` that is the top or bottom
// logo will be replaced; one of `deleted` (every key for `all`) cancelled and
// deleted. Empty when the change touches none.
std::string AutoLogoKeyWarnings(const AutoLogoView& view, const std::vector<std::string>& replaced,
                                const std::vector<std::string>& deleted, bool all);

// "01 居中", "无", "未知", with "（未确认）" where the printer did not tell.
std::string AutoLogoText(const std::optional<AutoLogoSetting>& setting, bool confirmed);

}  // namespace stampa
