#include "change/Journal.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "rtl/Utf8.h"

using namespace change;

namespace {

const TFileState S1{132000000000000001ull, 132000000000000002ull, 132000000000000003ull, 0x21};
const TFileState S2{1, 0, 0x7FFFFFFFFFFFFFFFull, 0x2127};

// A run of three files: the first two read back, the third cut off before its after record.
std::string ThreeFiles(const std::vector<std::wstring>& paths, bool end)
{
    std::string bytes = EncodeHeader({TRunSource::Window, 133000000000000000ull, 0});
    for (std::size_t i = 0; i < paths.size(); ++i) {
        bytes += EncodeBefore(i, paths[i], S1);
        if (i < 2)
            bytes += EncodeAfter(i, S2);
    }
    if (end)
        bytes += EncodeEnd(paths.size());
    return bytes;
}

// A record as the writer frames it, around a body made by hand.
std::string Record(const std::string& body)
{
    char crc[10];
    std::snprintf(crc, sizeof crc, "%08x ", static_cast<unsigned>(Crc32(body)));
    return crc + body + "\n";
}

} // namespace

TEST(Journal, RecordsComeBackExactly)
{
    // Blanks, a percent sign, Cyrillic, a character outside the basic plane, a lone surrogate
    // (allowed in Windows names) and a long path.
    const std::vector<std::wstring> paths = {
        L"C:\\a b\\100% x.txt",
        L"C:\\\u0424\u0430\u0439\u043B\\\U0001F600.jpg",
        std::wstring(L"C:\\odd") + wchar_t(0xD800) + L"name\\" + std::wstring(300, L'q'),
    };
    TRunJournal run;
    ASSERT_TRUE(DecodeJournal(ThreeFiles(paths, true), run));
    EXPECT_EQ(run.Header.Source, TRunSource::Window);
    EXPECT_EQ(run.Header.StartUtc, 133000000000000000ull);
    EXPECT_EQ(run.Header.UndoOf, 0u);
    EXPECT_TRUE(run.Finished);
    ASSERT_EQ(run.Files.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(run.Files[i].Path, paths[i]) << i;
        EXPECT_EQ(run.Files[i].Before, S1);
        EXPECT_EQ(run.Files[i].HasAfter, i < 2);
    }
    EXPECT_EQ(run.Files[0].After, S2);

    TRunJournal undo;
    ASSERT_TRUE(DecodeJournal(EncodeHeader({TRunSource::CommandLine, 5, 17}), undo));
    EXPECT_EQ(undo.Header.Source, TRunSource::CommandLine);
    EXPECT_EQ(undo.Header.UndoOf, 17u);
    EXPECT_FALSE(undo.Finished);
    EXPECT_TRUE(undo.Files.empty());
}

// A crash may cut the file anywhere in its last record: what came before still counts.
TEST(Journal, TornLastRecordIsIgnored)
{
    const std::string head = ThreeFiles({L"C:\\a", L"C:\\b"}, false);
    const std::string last = EncodeBefore(2, L"C:\\\u0436\u0436\u0436.txt", S1);
    for (std::size_t cut = 0; cut < last.size(); ++cut) {
        TRunJournal run;
        ASSERT_TRUE(DecodeJournal(head + last.substr(0, cut), run)) << cut;
        EXPECT_EQ(run.Files.size(), 2u) << cut;
        EXPECT_FALSE(run.Finished);
        EXPECT_TRUE(run.Files[1].HasAfter);
    }
    TRunJournal whole;
    ASSERT_TRUE(DecodeJournal(head + last, whole));
    EXPECT_EQ(whole.Files.size(), 3u);
    EXPECT_FALSE(whole.Files[2].HasAfter);
}

// A record whose bytes were damaged ends the journal there, as do records out of place.
TEST(Journal, DamagedOrMisplacedRecordsEndIt)
{
    const std::string head = EncodeHeader({TRunSource::CommandLine, 1, 0}) + EncodeBefore(0, L"C:\\a", S1);
    const std::string tail = EncodeAfter(0, S2) + EncodeEnd(1);
    std::string flipped = head + tail;
    flipped[head.size() + 12] ^= 0x01;   // a digit of the after record
    const struct {
        const char* what;
        std::string bytes;
        std::size_t files;
        bool hasAfter;
        bool finished;
    } cases[] = {
        {"intact", head + tail, 1, true, true},
        {"damaged after record", flipped, 1, false, false},
        {"second after for one file", head + EncodeAfter(0, S2) + EncodeAfter(0, S2) + EncodeEnd(1), 1, true, false},
        {"after for no file", head + EncodeAfter(1, S2), 1, false, false},
        {"file numbers skip", head + EncodeBefore(2, L"C:\\c", S1), 1, false, false},
        {"record after the end mark", head + tail + EncodeBefore(1, L"C:\\b", S1), 1, true, true},
        {"blank line", head + "\n" + tail, 1, false, false},
        // Paths that would name another file than written: undo must not be led elsewhere.
        {"relative path", head + EncodeBefore(1, L"docs\\a.txt", S1), 1, false, false},
        {"drive-relative path", head + EncodeBefore(1, L"C:a.txt", S1), 1, false, false},
        {"path from the current drive's root", head + EncodeBefore(1, L"\\a.txt", S1), 1, false, false},
        {"NUL inside the path", head + Record("B 1 1 2 3 20 C:\\a.txt%00.bak"), 1, false, false},
        {"bare control character", head + Record("B 1 1 2 3 20 C:\\a\tb.txt"), 1, false, false},
        {"share and prefixed paths", head + EncodeBefore(1, L"\\\\srv\\share\\a.txt", S1) +
                                         EncodeBefore(2, L"\\\\?\\d:\\b.txt", S1), 3, false, false},
    };
    for (const auto& c : cases) {
        TRunJournal run;
        ASSERT_TRUE(DecodeJournal(c.bytes, run)) << c.what;
        EXPECT_EQ(run.Files.size(), c.files) << c.what;
        EXPECT_EQ(run.Files[0].HasAfter, c.hasAfter) << c.what;
        EXPECT_EQ(run.Finished, c.finished) << c.what;
    }
}

TEST(Journal, NoHeaderNoJournal)
{
    const std::string header = EncodeHeader({TRunSource::Window, 1, 0});
    TRunJournal run;
    EXPECT_FALSE(DecodeJournal("", run));
    EXPECT_FALSE(DecodeJournal(header.substr(0, header.size() - 1), run));
    EXPECT_FALSE(DecodeJournal("00000000 TAMRO-RUN 1 cli 1\n", run));   // wrong check
    EXPECT_FALSE(DecodeJournal(EncodeBefore(0, L"C:\\a", S1), run));
    EXPECT_TRUE(DecodeJournal(header, run));
}

TEST(Utf8, RoundTripAndBadBytes)
{
    const std::wstring text = std::wstring(L"a\u00E9\u0416\u20AC") + L"\U0001F600" + wchar_t(0xDC00) + L"z";
    EXPECT_EQ(rtl::ToUtf8(L"\u0416\u20AC"), "\xD0\x96\xE2\x82\xAC");
    EXPECT_EQ(rtl::FromUtf8(rtl::ToUtf8(text)), text);
    // A cut sequence, an overlong form and a stray continuation byte.
    EXPECT_EQ(rtl::FromUtf8("a\xD0"), L"a\uFFFD");
    EXPECT_EQ(rtl::FromUtf8("\xC0\xAF" "b"), L"\uFFFD\uFFFD" L"b");
    EXPECT_EQ(rtl::FromUtf8("\x80"), L"\uFFFD");
}
