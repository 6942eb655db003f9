// The printer's answers decoded, and the question exchanges against a scripted
// printer: answers split across reads, a NAK retry, garbage, silence.
#include "transfer/printer_queries.h"

#include <gtest/gtest.h>

#include "common/language.h"
#include "common/messages.h"
#include "protocol/commands.h"
#include "support/fake_transport.h"
#include "support/recording_operator.h"
#include "transfer/auto_logo.h"
#include "transfer/printer_identity.h"
#include "transfer/printer_scan.h"
#include "transfer/session.h"
#include "workflows/auto_logos.h"
#include "workflows/printer_answers.h"

namespace stampa {
namespace {

using Received = std::vector<unsigned char>;

struct CapacityCase {
    const char* what;
    Received bytes;
    // The identifier in the answer must match the one the question asked, or the answer is
    // Malformed and value stays 0.
    unsigned char identifier;  // the question's: 30 the capacity, 31 what is free
    AnswerState state;
    long long value;
};

// An answer is 37h, the identifier, decimal digits, then NUL. Without the NUL the answer is
// Incomplete, unless it is already wrong.
TEST(PrinterAnswers, CapacityAnswersBelongToTheirQuestion) {
    const CapacityCase cases[] = {
        {"262144",
         {0x37, 0x30, '2', '6', '2', '1', '4', '4', 0},
         0x30,
         AnswerState::Complete,
         262144},
        {"free: identifier 31", {0x37, 0x31, '7', 0}, 0x31, AnswerState::Complete, 7},
        {"the free answer to the capacity question",
         {0x37, 0x31, '7', 0},
         0x30,
         AnswerState::Malformed,
         0},
        {"the capacity answer to the free question",
         {0x37, 0x30, '7', 0},
         0x31,
         AnswerState::Malformed,
         0},
        {"identifier 33", {0x37, 0x33, '7', 0}, 0x31, AnswerState::Malformed, 0},
        {"not yet ended", {0x37, 0x31, '1', '2'}, 0x31, AnswerState::Incomplete, 0},
        {"not 37 first", {0x38, 0x30, '1', 0}, 0x30, AnswerState::Malformed, 0},
        {"a letter", {0x37, 0x30, '1', 'x', 0}, 0x30, AnswerState::Malformed, 0},
        {"no digit", {0x37, 0x30, 0}, 0x30, AnswerState::Malformed, 0},
        {"19 digits", Received{0x37, 0x30, '1', '1', '1', '1', '1', '1', '1', '1', '1',
                               '1',  '1',  '1', '1', '1', '1', '1', '1', '1', '1'},
         0x30, AnswerState::Malformed, 0},
    };
    // value is reset before each case, so a Malformed or Incomplete result must leave it untouched
    // at 0.
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.what);
        long long value = 0;
        EXPECT_EQ(ParseCapacityAnswer(c.bytes, c.identifier, value), c.state);
        EXPECT_EQ(value, c.value);
    }
    // Real-time status bytes have the pattern 0xx1xx10; nothing else is a status.
    for (unsigned char byte : {0x12, 0x16, 0x1E, 0x7E})
        EXPECT_TRUE(IsStatusByte(byte)) << int{byte};
    for (unsigned char byte : {0x00, 0x01, 0x02, 0x10, 0x80, 0x81, 0x13, 0x92})
        EXPECT_FALSE(IsStatusByte(byte)) << int{byte};
}

// GS I's texts: only 5Fh, printable ASCII of at most 80 and the NUL are taken.
TEST(PrinterAnswers, PrinterInfoTexts) {
    // Builds 5Fh, the text, and a NUL unless nul is false, so each case varies only the text or
    // the terminator.
    const auto info = [](const std::string& text, bool nul = true) {
        Received r{0x5F};
        r.insert(r.end(), text.begin(), text.end());
        if (nul)
            r.push_back(0x00);
        return r;
    };
    const struct {
        const char* what;
        Received bytes;
        AnswerState state;
    } cases[] = {
        {"maker", info("EPSON"), AnswerState::Complete},
        {"empty", info(""), AnswerState::Complete},
        {"eighty", info(std::string(80, 'x')), AnswerState::Complete},
        {"missing NUL", info("TM", false), AnswerState::Incomplete},
        {"eighty-one", info(std::string(81, 'x')), AnswerState::Malformed},
        {"non-ASCII", info("T\xC3\xA9"), AnswerState::Malformed},
        {"control byte", info("T\n"), AnswerState::Malformed},
        {"no header", {'T', 'M', 0x00}, AnswerState::Malformed},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(ParseInfoText(c.bytes, text), c.state) << c.what;
        if (c.state == AnswerState::Complete) {
            // A complete answer's text is the bytes between the 5Fh header and the NUL, with
            // nothing added or changed.
            EXPECT_EQ(Received(text.begin(), text.end()),
                      Received(c.bytes.begin() + 1, c.bytes.end() - 1))
                << c.what;
        }
    }
}

// The ranges a scan takes: hosts of a network up to a /22, one address; the rest refused.
TEST(PrinterScan, AddressRanges) {
    const struct {
        const char* range;
        // A count of 0 means the range is refused; first and last are then unused.
        std::size_t count;  // 0: refused
        const char* first;
        const char* last;
    } cases[] = {
        {"192.168.1.77/24", 254, "192.168.1.1", "192.168.1.254"},
        {"10.0.0.0/22", 1022, "10.0.0.1", "10.0.3.254"},
        {"127.0.0.4/31", 2, "127.0.0.4", "127.0.0.5"},
        {"127.0.0.9", 1, "127.0.0.9", "127.0.0.9"},
        {"10.0.0.0/21", 0, "", ""},
        {"10.0.0.0/33", 0, "", ""},
        {"10.0.0/24", 0, "", ""},
        {"10.0.0.256/24", 0, "", ""},
        {"10.0.0.1/", 0, "", ""},
        {"10.0.0.1 /24", 0, "", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        // A /24 gives 254 hosts, leaving out the network and broadcast addresses. A /31 gives both
        // of its addresses. Anything larger than /22, malformed, or containing a space yields no
        // list, and the error quotes the range.
        const auto addresses = ScanAddresses(c.range, error);
        ASSERT_EQ(addresses ? addresses->size() : 0, c.count) << c.range;
        if (c.count > 0) {
            EXPECT_EQ(addresses->front(), c.first) << c.range;
            EXPECT_EQ(addresses->back(), c.last) << c.range;
        } else {
            // Every refusal has to quote the range as it was typed.
            EXPECT_NE(error.find(c.range), std::string::npos) << error;
        }
    }
}

// Function 61's answer in both forms: valid, cut short, out of range.
TEST(PrinterAnswers, AutomaticLogoSettingInBothForms) {
    using P = AutoLogoPlace;
    // In the expected settings, alignment byte 31h decodes to Center and 32h to Right.
    const AutoLogoSetting top01{true, "01", LogoAlign::Center, 0};
    const AutoLogoSetting bottomA2{true, "A2", LogoAlign::Right, 0};
    const struct {
        const char* what;
        Received bytes;
        P place;
        AnswerState state;
        AutoLogoSetting setting;
    } cases[] = {
        {"bare top", {0x02, '0', '1', 0x31, 0x00}, P::Top, AnswerState::Complete, top01},
        {"bare bottom", {0x02, 'A', '2', 0x32}, P::Bottom, AnswerState::Complete, bottomA2},
        {"block top, n 0 before the end",
         {0x37, 0x3D, 0x30, 0x02, '0', '1', 0x31, 0x00, 0x00},
         P::Top,
         AnswerState::Complete,
         top01},
        {"block, nothing set", {0x37, 0x3D, 0x31, 0x00}, P::Bottom, AnswerState::Complete, {}},
        {"bare cut short", {0x02, '0', '1', 0x31}, P::Top, AnswerState::Incomplete, {}},
        {"block cut short",
         {0x37, 0x3D, 0x31, 0x02, 'A', '2', 0x32},
         P::Bottom,
         AnswerState::Incomplete,
         {}},
        {"key byte 1Fh", {0x02, 0x1F, '1', 0x30}, P::Bottom, AnswerState::Malformed, {}},
        {"key byte 7Fh", {0x02, '0', 0x7F, 0x30, 0x00}, P::Top, AnswerState::Malformed, {}},
        {"alignment 33h", {0x02, '0', '1', 0x33}, P::Bottom, AnswerState::Malformed, {}},
        {"block for the other place", {0x37, 0x3D, 0x31, 0x00}, P::Top, AnswerState::Malformed, {}},
        {"block without its end",
         {0x37, 0x3D, 0x31, 0x02, 'A', '2', 0x32, 0x41},
         P::Bottom,
         AnswerState::Malformed,
         {}},
        {"a status byte", {0x12}, P::Top, AnswerState::Malformed, {}},
    };
    for (const auto& c : cases) {
        AutoLogoSetting setting;
        // form is an output. Only the setting is compared, and only for complete answers.
        AutoLogoAnswerForm form = AutoLogoAnswerForm::Bare;
        EXPECT_EQ(ParseAutoLogoAnswer(c.bytes, c.place, setting, form), c.state) << c.what;
        if (c.state == AnswerState::Complete) {
            EXPECT_EQ(setting, c.setting) << c.what;
        }
    }
    std::vector<AutoLogoTrigger> triggers;
    // After the 37h 3Dh 32h 02h header, the pairs (30h, '1') and (40h, '0') become the triggers on
    // and off, and NUL ends the list.
    EXPECT_EQ(
        ParseAutoLogoTriggers({0x37, 0x3D, 0x32, 0x02, 0x30, 0x31, 0x40, 0x30, 0x00}, triggers),
        AnswerState::Complete);
    EXPECT_EQ(triggers, (std::vector<AutoLogoTrigger>{{0x30, true}, {0x40, false}}));
    // 44h is not accepted as a trigger, while a trailing unpaired trigger only makes the answer
    // Incomplete.
    EXPECT_EQ(ParseAutoLogoTriggers({0x37, 0x3D, 0x32, 0x02, 0x44, 0x31}, triggers),
              AnswerState::Malformed);
    EXPECT_EQ(ParseAutoLogoTriggers({0x37, 0x3D, 0x32, 0x02, 0x40}, triggers),
              AnswerState::Incomplete);
}

TEST(PrinterAnswers, KeyBlocksAndStatusBits) {
    KeyBlock block;
    // A key block is 37h 72h, then 40h for the last block or 41h if more follow, then two-byte
    // keys and NUL. A block can carry no keys.
    EXPECT_EQ(ParseKeyBlock({0x37, 0x72, 0x40, 0x00}, block), AnswerState::Complete);
    EXPECT_TRUE(block.last);
    EXPECT_TRUE(block.keys.empty());
    EXPECT_EQ(ParseKeyBlock({0x37, 0x72, 0x41, '0', '1', 'A', '1', 0x00}, block),
              AnswerState::Complete);
    EXPECT_FALSE(block.last);
    EXPECT_EQ(block.keys, (std::vector<std::string>{"01", "A1"}));
    EXPECT_EQ(ParseKeyBlock({0x37, 0x72, 0x40, '0'}, block), AnswerState::Incomplete);
    // A single leftover key byte before NUL is Malformed, whereas a missing NUL is only
    // Incomplete.
    EXPECT_EQ(ParseKeyBlock({0x37, 0x72, 0x40, '0', 0x00}, block), AnswerState::Malformed);
    EXPECT_EQ(ParseKeyBlock({0x37, 0x72, 0x42}, block), AnswerState::Malformed);
    EXPECT_EQ(ParseKeyBlock({0x37, 0x72, 0x40, 0x1F, '1', 0x00}, block), AnswerState::Malformed);

    // Three status bytes decode into four flags. Each one set here shows up in the status line in
    // a fixed order.
    const PrinterStatus status = DecodeStatus(0x1A, 0x16, 0x7E);
    EXPECT_TRUE(status.offline && status.coverOpen && status.paperNearEnd && status.paperEnd);
    EXPECT_EQ(StatusLineOf(DecodeStatus(0x12, 0x12, 0x12)), "打印机状态：正常");
    EXPECT_EQ(StatusLineOf(DecodeStatus(0x12, 0x16, 0x1E)), "打印机状态：纸将尽、上盖打开");
    EXPECT_EQ(StatusLineOf(status), "打印机状态：缺纸、上盖打开、脱机");
    // The language is global, so it is set back to Chinese so that later tests see the Chinese
    // texts.
    SetLanguage(Language::English);
    EXPECT_EQ(StatusLineOf(DecodeStatus(0x12, 0x12, 0x12)), "Printer status: normal");
    EXPECT_EQ(StatusLineOf(status), "Printer status: paper out, cover open, offline");
    SetLanguage(Language::Chinese);
}

// The fake serial link can be scripted with answers per command, so each query runs against a
// printer that replies.
class PrinterQueriesTest : public ::testing::Test {
  protected:
    Session session;
    void SetUp() override {
        printer = test::ConnectFake(session.link, kSerialLink);
        session.link.PortConfigured = true;
    }
    void TearDown() override { PortClose(session.link.PortHandle); }
    std::shared_ptr<test::FakeTransport> printer;
    test::RecordingOperator op;
};

TEST_F(PrinterQueriesTest, StatusAndCapacityAnswersSplitAcrossReads) {
    // A byte already waiting in the link must not be taken as the answer to the first status
    // question.
    printer->Unasked({0x00});  // the link test's answer, left unread
    // Three real-time status questions (1, 2 and 4) together form one status line.
    printer->AnswerTo(RealTimeStatusCommand(1), {{0x12}});
    printer->AnswerTo(RealTimeStatusCommand(2), {{0x16}});
    printer->AnswerTo(RealTimeStatusCommand(4), {{0x72}});
    EXPECT_EQ(PrinterStatusLine(session), "打印机状态：缺纸、上盖打开");
    // Both capacity answers arrive in pieces. The query reads until each answer is complete, and
    // the totals end up in session.known.
    printer->AnswerTo(NvCapacityQueryCommand(), {{0x37, 0x30, '2', '6'}, {'2', '1', '4', '4', 0}});
    printer->AnswerTo(NvFreeCapacityQueryCommand(), {{0x37}, {0x31, '9'}, {'0', '0', 0}});
    EXPECT_EQ(RefreshNvCapacity(session), QueryResult::Answered);
    EXPECT_EQ(session.known.NvCapacityTotal, 262144);
    EXPECT_EQ(session.known.NvCapacityFree, 900);
    // Three status questions plus two capacity questions make five writes.
    EXPECT_EQ(printer->Writes().size(), 5u) << "each question one write of its own";

    // A byte that is no status, or a late answer to the other question, is garbled.
    printer->AnswerTo(RealTimeStatusCommand(1), {{0x00}});
    EXPECT_EQ(PrinterStatusLine(session), "打印机应答无效");
    printer->AnswerTo(NvCapacityQueryCommand(), {{0x37, 0x31, '9', 0}});
    // A Garbled refresh leaves the known capacity as it was.
    EXPECT_EQ(RefreshNvCapacity(session), QueryResult::Garbled);
    EXPECT_EQ(session.known.NvCapacityTotal, 262144) << "nothing taken from it";
}

TEST_F(PrinterQueriesTest, KeyListInBlocksWithOneNakRetry) {
    // The question is answered with a "more" block split over two reads. The ACK that asks for the
    // next block gets a block with a control byte as a key, and the NAK that follows gets the last
    // block.
    printer->AnswerTo(NvKeyListQueryCommand(), {{0x37, 0x72, 0x41, '0', '1'}, {'0', '2', 0x00}});
    printer->AnswerTo({ACK}, {{0x37, 0x72, 0x41, '0', 0x07, 0x00}});  // garbage: asked again
    printer->AnswerTo({NAK}, {{0x37, 0x72, 0x40, 'A', '1', 0x00}});
    std::vector<std::string> keys;
    EXPECT_EQ(QueryNvKeys(session.link.PortHandle, keys), QueryResult::Answered);
    EXPECT_EQ(keys, (std::vector<std::string>{"01", "02", "A1"}));
    // ACK follows the last block too, and the NAK comes just before it.
    EXPECT_EQ(printer->Writes().back(), (Bytes{ACK})) << "the last block is answered too";
    EXPECT_EQ(printer->Writes()[printer->Writes().size() - 2], (Bytes{NAK}));

    // Blocks without end, each answering the ACK: more than 99 keys are no
    // key list; CAN, and not understood.
    printer->RespondWith([](const Bytes& written) {
        // Every write except CAN gets another "more" block, so the exchange can only end by the
        // query's own limit.
        return written == Bytes{CAN} ? Bytes{} : Bytes{0x37, 0x72, 0x41, '0', '1', 0x00};
    });
    const std::size_t before = printer->Writes().size();
    EXPECT_EQ(QueryNvKeys(session.link.PortHandle, keys), QueryResult::Garbled);
    EXPECT_EQ(printer->Writes().back(), (Bytes{CAN}));
    // The bound is 1 question, at most 100 ACKs, and 1 CAN, which is 102 writes.
    EXPECT_LE(printer->Writes().size() - before, 102u) << "the question, 100 ACKs at most, CAN";
    // An empty responder clears the scripted behaviour before the next part of the test.
    printer->RespondWith({});

    // Two broken blocks in a row end the exchange with CAN.
    printer->AnswerTo(NvKeyListQueryCommand(), {{0x37, 0x70}});
    printer->AnswerTo({NAK}, {{0x01}});
    // A broken first block and a broken answer to the NAK end the exchange with CAN, and the keys
    // are not understood.
    EXPECT_EQ(QueryNvKeys(session.link.PortHandle, keys), QueryResult::Garbled);
    EXPECT_EQ(printer->Writes().back(), (Bytes{CAN}));
}

TEST_F(PrinterQueriesTest, SilenceAndLinksThatCannotRead) {
    // The link can be read but nothing is ever answered, so the query must time out.
    printer->SetReadable(true);
    PrinterStatus status;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(QueryStatus(session.link.PortHandle, status), QueryResult::NoAnswer);
    // The time limit keeps the silent query under 2.5 seconds in total.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_EQ(PrinterStatusLine(session), "打印机没有应答");
    // A printer silent on who it is is asked once, and stays unknown.
    const std::size_t asked = printer->Writes().size();
    // The printer is asked its identity exactly once, with no retry after silence, so one write is
    // added.
    EXPECT_FALSE(AskIdentity(session.link.PortHandle, 100).Known());
    EXPECT_EQ(printer->Writes().size(), asked + 1);

    // Connecting the parallel fake replaces the session's port handle. From then on the queries
    // run on a link that cannot be read.
    auto parallel = test::ConnectFake(session.link, kParallelLink, 77);
    EXPECT_EQ(QueryStatus(session.link.PortHandle, status), QueryResult::CannotRead);
    // On a link that cannot read, nothing is written and the status line is an empty string.
    EXPECT_EQ(PrinterStatusLine(session), "") << "the pages skip the question";
    EXPECT_TRUE(parallel->Writes().empty());
    PortClose(session.link.PortHandle);
}

// A printer answering function 61 in the bare form: what it holds is not
// sent again; one whose answer is not understood is sent nothing: the change
// fails as not understood.
TEST_F(PrinterQueriesTest, AutomaticLogosOnAPrinterAnsweringTheBareForm) {
    // The top setting the fake printer holds. It is read back through function 61 and replaced
    // whenever a set command arrives.
    Bytes top = {0x02, 0x20, 0x20, 0x30, 0x00};  // a key of blanks until set
    int settings = 0;
    bool garbled = false;
    printer->SetReadable(true);
    // The responder acts as the printer: key list 01, a top answer that can be switched to
    // garbage, a fixed bottom answer, and set commands applied to top.
    printer->RespondWith([&](const std::vector<unsigned char>& w) -> std::vector<unsigned char> {
        if (w == NvKeyListQueryCommand())
            return {0x37, 0x72, 0x40, '0', '1', 0x00};
        if (w == *AutoLogoQueryCommand(0x30))
            return garbled ? Bytes{0x02, 0x7F, 0x7F, 0x39, 0x00} : top;
        if (w == *AutoLogoQueryCommand(0x31))
            return {0x02, '0', '1', 0x32};
        // An 11-byte write whose sixth byte is 62 is taken as the set command, and its last four
        // bytes become the new top answer.
        if (w.size() == 11 && w[5] == 62) {  // set top: kc1 kc2 a n
            ++settings;
            top = {0x02, w[7], w[8], w[9], w[10]};
        }
        return {};
    });
    const AutoLogoChange change{AutoLogoSetting{true, "01", LogoAlign::Center, 0}, std::nullopt,
                                std::nullopt};
    AutoLogoResult result = ChangeAutoLogos(session, change);
    // The first change writes once, then reads back the top setting to confirm it. The bottom
    // setting it reports is the one the printer already holds.
    EXPECT_TRUE(result.ok && result.after.topConfirmed);
    EXPECT_EQ(result.nvWrites, 1);
    EXPECT_EQ(result.after.known.bottom, (AutoLogoSetting{true, "01", LogoAlign::Right, 0}));
    result = ChangeAutoLogos(session, change);
    // The second change finds the setting already on the printer and writes nothing.
    EXPECT_EQ(result.nvWrites, 0) << "held already";
    garbled = true;
    // With the top answer garbled (7Fh key bytes), the change fails before any write and reports
    // the answer as garbled. settings stays at 1 across all three calls.
    result = ChangeAutoLogos(session, change);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.nvWrites, 0) << "not understood: nothing sent";
    EXPECT_EQ(op.Texts().back(), msg::kPrinterAnswerGarbled);
    EXPECT_EQ(settings, 1);
}

}  // namespace
}  // namespace stampa
