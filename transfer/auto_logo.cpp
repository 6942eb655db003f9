/*
 * Learns, changes and cancels a printer's automatic top and bottom logos over the session's link,
 * keeping a record per printer model and port name. LearnAutoLogos starts from that record and
 * overwrites each place the printer answers for, marking it confirmed; the resulting view decides
 * which commands AutoLogoCommands builds, since parts the printer confirmed as already wanted are
 * left out. The public functions are separate steps: checking a failed query and the keys held,
 * building and sending the commands, comparing a later view with AutoLogoChangeTaken, and writing
 * the record. Cancels take their own path through AutoLogosOnKeys, SendAutoLogoCancels and
 * RecordAutoLogoCancels, with notices and warnings built from the same view.
 */
#include "transfer/auto_logo.h"

#include <algorithm>
#include <chrono>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "link/port.h"
#include "link/send.h"
#include "protocol/commands.h"
#include "transfer/job_failure.h"
#include "transfer/printer_holder.h"

namespace stampa {
namespace {

// The record's part for `place`.
std::optional<AutoLogoSetting>& Part(KnownAutoLogos& known, AutoLogoPlace place) {
    // Returns a reference, so callers can both read and assign the part of the record for that
    // place.
    return place == AutoLogoPlace::Top ? known.top : known.bottom;
}

bool& Confirmed(AutoLogoView& view, AutoLogoPlace place) {
    return place == AutoLogoPlace::Top ? view.topConfirmed : view.bottomConfirmed;
}

const char* PlaceName(AutoLogoPlace place) {
    return Localize(place == AutoLogoPlace::Top ? msg::kAutoLogoTop : msg::kAutoLogoBottom);
}

// The command that makes `place` what `wanted` says.
Bytes SettingCommand(AutoLogoPlace place, const AutoLogoSetting& wanted) {
    // A wanted setting with set false becomes the cancel command for its place.
    if (!wanted.set)
        return CancelAutoLogoCommand(place);
    // Only the top command takes a line count. Either builder may give no value; that becomes an
    // empty Bytes, which SendCommands counts as a failure.
    const auto command = place == AutoLogoPlace::Top
                             ? SetTopLogoCommand(wanted.key, wanted.align, wanted.lines)
                             : SetBottomLogoCommand(wanted.key, wanted.align);
    return command.value_or(Bytes{});
}

// The commands the change needs: a part the printer told it holds already is left out.
std::vector<Bytes> CommandsFor(const AutoLogoChange& change, AutoLogoView view) {
    std::vector<Bytes> commands;
    for (const AutoLogoPlace place : {AutoLogoPlace::Top, AutoLogoPlace::Bottom}) {
        const auto& wanted = place == AutoLogoPlace::Top ? change.top : change.bottom;
        const auto& held = Part(view.known, place);
        // A place is skipped only when it is wanted, confirmed by the printer in this view and
        // equal to what it holds. A value known only from the record never saves a command.
        // Example: top wanted as key A centred and confirmed as exactly that gives no top command,
        // while a bottom held only in the record is still sent.
        if (wanted && !(Confirmed(view, place) && held && *held == *wanted))
            commands.push_back(SettingCommand(place, *wanted));
    }
    // The power-on trigger follows the same rule: it is sent unless the printer confirmed the same
    // value.
    if (change.atPowerOn && !(view.powerOnConfirmed && view.known.atPowerOn == change.atPowerOn))
        commands.push_back(*AutoLogoTriggersCommand({{kTriggerPowerOn, *change.atPowerOn}}));
    return commands;
}

bool SendCommands(PortHandleValue handle, const std::vector<Bytes>& commands) {
    bool ok = Send(handle, LineFeedCommand()).ok;  // the printer takes them at a line's start
    for (const Bytes& command : commands)
        ok = ok && !command.empty() && Send(handle, command);
    return ok && PortFlush(handle) != 0;
}

// The keys in the change that the printer must hold.
std::vector<std::string> KeysOf(const AutoLogoChange& change) {
    std::vector<std::string> keys;
    // Only parts that set a logo need a key; cancels and absent parts add none.
    for (const auto& part : {change.top, change.bottom}) {
        if (part && part->set)
            keys.push_back(part->key);
    }
    return keys;
}

// A failed exchange said to the operator ("通讯失败，请重试!" or
// "打印机应答无效") with the outcome failed; true when it failed.
bool SaidFailed(Session& session, QueryResult result) {
    // Results that are not failures return false and show nothing. A garbled answer gets a warning
    // and a failed outcome; any other failure goes through ShowJobFailure at the
    // waiting-for-answer stage.
    if (!ExchangeFailed(result))
        return false;
    if (result == QueryResult::Garbled) {
        ShowWarning(session.channel, msg::kPrinterAnswerGarbled);
        ReportOutcome(session.channel, msg::kOutcomeFailed);
    } else {
        ShowJobFailure(session, msg::kCommunicationFailed, {JobStage::WaitingForAnswer});
    }
    return true;
}

// Where the printer's key list can be read, a key it lacks is refused. Where it
// cannot, the operator is told the setting cannot be confirmed; a failed
// exchange or a list not understood fails the change. False: refused or failed.
bool KeysHeld(Session& session, const std::vector<std::string>& keys) {
    // With no keys the printer is not queried at all.
    if (keys.empty())
        return true;
    std::vector<std::string> held;
    const QueryResult result = QueryNvKeys(session.link.PortHandle, held);
    // A failed exchange is told to the operator, and false fails the change.
    if (ExchangeFailed(result))
        return !SaidFailed(session, result);
    // Any other result that is not an answer lets the change go ahead, after a notice that it
    // cannot be confirmed.
    if (result != QueryResult::Answered) {
        ShowPlain(session.channel, msg::kAutoLogoCannotConfirm);
        return true;
    }
    // The key list that was read is stored in session.known.
    session.known.SetPrinterNvKeys(held);
    for (const std::string& key : keys) {
        // The first missing key is named to the operator and ends the check.
        if (std::find(held.begin(), held.end(), key) == held.end()) {
            ShowInformation(session.channel, FormatText(msg::kNvKeyNotInPrinter, key.c_str()));
            return false;
        }
    }
    return true;
}

void Record(Session& session, const KnownAutoLogos& set, const std::string& portName) {
    // Records are kept per model, so with no model nothing is written.
    if (session.logos.PrinterModel.empty())
        return;
    // A failed write is reported with its file and reason; the caller is not told of it.
    if (const RecordWrite saved =
            UpdateAutoLogoRecord(session.logos.StartDirectory, session.logos.PrinterModel,
                                 [&](AutoLogoRecord& record) { record.Merge(portName, set); });
        !saved.ok)
        ShowInformation(session.channel, FormatText(msg::kAutoLogoRecordNotSaved,
                                                    saved.file.c_str(), saved.reason.c_str()));
}

// After the writes: what the printer tells now must be what was sent.
bool Taken(const AutoLogoChange& change, const AutoLogoView& after) {
    // A part counts as taken when it was not wanted, when the printer did not confirm it (there is
    // nothing to compare), or when what it holds equals what was sent.
    const auto same = [](const std::optional<AutoLogoSetting>& wanted, bool confirmed,
                         const std::optional<AutoLogoSetting>& held) {
        return !wanted || !confirmed || held == wanted;
    };
    return same(change.top, after.topConfirmed, after.known.top) &&
           same(change.bottom, after.bottomConfirmed, after.known.bottom) &&
           (!change.atPowerOn || !after.powerOnConfirmed ||
            after.known.atPowerOn == change.atPowerOn);
}

}  // namespace

AutoLogoView LearnAutoLogos(Session& session, bool askTriggers) {
    AutoLogoView view;
    // The view starts from the record for the current port, so a place the printer does not answer
    // for keeps its recorded value, unconfirmed.
    if (!session.logos.PrinterModel.empty())
        view.known = LoadAutoLogoRecord(session.logos.StartDirectory, session.logos.PrinterModel)
                         .Find(session.link.PortName);
    // The answer form comes back from the queries; trigger questions are asked only when it ends
    // as Block.
    AutoLogoAnswerForm form = AutoLogoAnswerForm::Bare;
    for (const AutoLogoPlace place : {AutoLogoPlace::Top, AutoLogoPlace::Bottom}) {
        AutoLogoSetting setting;
        const QueryResult result = QueryAutoLogo(session.link.PortHandle, place, setting, form);
        // The first place not answered ends the learning, so the bottom is never asked after the
        // top fails. A failed exchange is kept in asked for AutoLogoAskingFailed; silent is set
        // only when the top got no answer.
        if (result != QueryResult::Answered) {
            if (ExchangeFailed(result))
                view.asked = result;
            view.silent = result == QueryResult::NoAnswer && place == AutoLogoPlace::Top;
            return view;  // cannot read or silent (the record stands), or failed: ask no more
        }
        Part(view.known, place) = setting;
        Confirmed(view, place) = true;
    }
    std::vector<AutoLogoTrigger> triggers;
    // When triggers are not asked the result counts as NoAnswer, which leaves powerOnConfirmed
    // false and asked untouched.
    const QueryResult triggersAsked = askTriggers && form == AutoLogoAnswerForm::Block
                                          ? QueryAutoLogoTriggers(session.link.PortHandle, triggers)
                                          : QueryResult::NoAnswer;
    if (ExchangeFailed(triggersAsked))
        view.asked = triggersAsked;
    if (triggersAsked == QueryResult::Answered) {
        // A trigger list that has no power-on entry means power-on is off.
        view.known.atPowerOn = false;
        view.powerOnConfirmed = true;
        for (const AutoLogoTrigger& t : triggers) {
            if (t.event == kTriggerPowerOn)
                view.known.atPowerOn = t.on;
        }
    }
    return view;
}

AutoLogoView LearnAutoLogosBeforeDeletes(Session& session) {
    // With no model, or a port that cannot be read, the plain learning is used without the
    // remembered silence.
    if (session.logos.PrinterModel.empty() || !PortCanRead(session.link.PortHandle))
        return LearnAutoLogos(session);
    const std::string holder = AskRecordHolder(session);
    const std::string firmware =
        session.known.Identity ? session.known.Identity->firmware : std::string();
    // The time in seconds since the epoch, compared with the time a silence was recorded.
    const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const AutoLogoRecord record =
        LoadAutoLogoRecord(session.logos.StartDirectory, session.logos.PrinterModel);
    // A remembered silence holds only for the same firmware and until kSilentRememberedSeconds
    // have passed; a recorded time in the future fails the check. In that case the printer is not
    // asked, and the view carries the record with nothing confirmed.
    if (const auto silent = record.Silent(holder); silent && silent->firmware == firmware &&
                                                   silent->since <= now &&
                                                   now - silent->since < kSilentRememberedSeconds) {
        AutoLogoView view;
        view.known = record.Find(session.link.PortName);
        return view;
    }
    const AutoLogoView view = LearnAutoLogos(session);
    const bool told = view.topConfirmed;
    // Silence is stored when the top got no answer. It is cleared only when the printer told its
    // top setting and a silence was stored.
    if (view.silent || (told && record.Silent(holder)))  // a record lost costs one wait
        UpdateAutoLogoRecord(
            session.logos.StartDirectory, session.logos.PrinterModel, [&](AutoLogoRecord& r) {
                r.SetSilent(holder, view.silent ? std::optional(SilentOnAutoLogos{now, firmware})
                                                : std::nullopt);
            });
    return view;
}

bool AutoLogoAskingFailed(Session& session, const AutoLogoView& view) {
    // Shows the failure kept in view.asked, if that result is a failure, and returns whether it
    // was one.
    return SaidFailed(session, view.asked);
}

bool AutoLogoKeysHeld(Session& session, const AutoLogoChange& change) {
    return KeysHeld(session, KeysOf(change));
}

std::vector<Bytes> AutoLogoCommands(const AutoLogoChange& change, const AutoLogoView& before) {
    return CommandsFor(change, before);
}

JobError RunAutoLogoChange(PortHandleValue handle, const std::vector<Bytes>& commands) {
    // A failed send or flush becomes a link fault at the sending stage; otherwise an empty
    // JobError is returned.
    if (!SendCommands(handle, commands))
        return JobErrorAt(handle, JobFault::Link, {JobStage::Sending});
    return {};
}

bool AutoLogoChangeTaken(const AutoLogoChange& change, const AutoLogoView& after) {
    return Taken(change, after);
}

void RecordAutoLogoChange(Session& session, const AutoLogoChange& change) {
    // The change's top, bottom and power-on parts are merged into the record under the current
    // port.
    Record(session, {change.top, change.bottom, change.atPowerOn}, session.link.PortName);
}

std::vector<AutoLogoPlace> AutoLogosOnKeys(const AutoLogoView& view,
                                           const std::vector<std::string>& keys, bool all) {
    std::vector<AutoLogoPlace> places;
    for (const AutoLogoPlace place : {AutoLogoPlace::Top, AutoLogoPlace::Bottom}) {
        const auto& held = place == AutoLogoPlace::Top ? view.known.top : view.known.bottom;
        if (held && held->set &&
            (all || std::find(keys.begin(), keys.end(), held->key) != keys.end()))
            places.push_back(place);
    }
    return places;
}

bool SendAutoLogoCancels(PortHandleValue handle, const std::vector<AutoLogoPlace>& places) {
    // With nothing to cancel nothing is sent, not even the line feed.
    if (places.empty())
        return true;
    bool ok = Send(handle, LineFeedCommand()).ok;
    for (const AutoLogoPlace place : places)
        ok = ok && Send(handle, CancelAutoLogoCommand(place));
    return ok;
}

void RecordAutoLogoCancels(Session& session, const std::vector<AutoLogoPlace>& places) {
    RecordAutoLogoCancels(session, session.link.PortName, places);
}

void RecordAutoLogoCancels(Session& session, const std::string& portName,
                           const std::vector<AutoLogoPlace>& places) {
    // Each cancelled place is recorded as a default-constructed setting; the other places stay
    // empty.
    KnownAutoLogos cancelled;
    for (const AutoLogoPlace place : places)
        Part(cancelled, place) = AutoLogoSetting{};
    if (!places.empty())
        Record(session, cancelled, portName);
}

std::string AutoLogoCancelNotice(const AutoLogoView& view,
                                 const std::vector<AutoLogoPlace>& places) {
    std::string notice;
    for (const AutoLogoPlace place : places) {
        const auto& held = place == AutoLogoPlace::Top ? view.known.top : view.known.bottom;
        // Parts are joined with the localized separator; a place with no held setting gets an
        // empty key.
        notice += (notice.empty() ? "" : Localize(msg::kOutcomePartSeparator)) +
                  FormatText(msg::kAutoLogoCancelledFormat, PlaceName(place),
                             held ? held->key.c_str() : "");
    }
    return notice;
}

std::string AutoLogoKeyWarnings(const AutoLogoView& view, const std::vector<std::string>& replaced,
                                const std::vector<std::string>& deleted, bool all) {
    const auto among = [](const std::vector<std::string>& keys, const std::string& key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    std::string lines;
    for (const AutoLogoPlace place : {AutoLogoPlace::Top, AutoLogoPlace::Bottom}) {
        const auto& held = place == AutoLogoPlace::Top ? view.known.top : view.known.bottom;
        if (!held || !held->set)
            continue;
        // A delete, or all, wins over a replacement; a key found in neither list gives no line.
        // Each line ends with a newline.
        const char* format = all || among(deleted, held->key) ? msg::kAutoLogoKeyDeleted
                             : among(replaced, held->key)     ? msg::kAutoLogoKeyReplaced
                                                              : nullptr;
        if (format != nullptr)
            lines += FormatText(format, held->key.c_str(), PlaceName(place)) + "\n";
    }
    return lines;
}

// Gives unknown when nothing is known, none when set is false, otherwise the key and its
// alignment; any alignment other than centre and right reads as left. A known setting that is not
// confirmed gets the unconfirmed mark appended.
std::string AutoLogoText(const std::optional<AutoLogoSetting>& setting, bool confirmed) {
    std::string text;
    if (!setting)
        text = Localize(msg::kAutoLogoUnknown);
    else if (!setting->set)
        text = Localize(msg::kAutoLogoNone);
    else
        text = setting->key + " " +
               Localize(setting->align == LogoAlign::Center  ? msg::kAlignCenter
                        : setting->align == LogoAlign::Right ? msg::kAlignRight
                                                             : msg::kAlignLeft);
    return setting && !confirmed ? text + Localize(msg::kAutoLogoUnconfirmedMark) : text;
}

}  // namespace stampa
