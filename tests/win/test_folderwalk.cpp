// The folder walk on real trees: order, folder texts, hidden folders, loops, depth, stopping.

#include "FileFixture.h"
#include "UnixLink.h"

#include "rtl/FolderWalk.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace testfiles;

namespace {

struct Event {
    rtl::TWalkStep step;
    std::wstring dir;
    std::wstring name;   // entries only
};

std::vector<Event> Walk(const std::wstring& root, const rtl::TWalkOptions& options = {})
{
    std::vector<Event> events;
    rtl::WalkFolder(root, options, [&](const rtl::TWalkEvent& e) {
        events.push_back({e.Step, e.Dir, e.Entry ? e.Entry->Name : std::wstring()});
        return rtl::TWalkAnswer::Continue;
    });
    return events;
}

std::wstring ParentOf(const std::wstring& dir)
{
    return dir.substr(0, dir.rfind(L'\\'));
}

// A folder's event, then its entries, then each subfolder's whole subtree, one after another:
// once the walk has left a folder, nothing of it comes again.
void ExpectDepthFirst(const std::vector<Event>& events, const std::wstring& root)
{
    std::vector<std::wstring> path;
    std::set<std::wstring> left;
    const Event* previous = nullptr;
    for (const Event& e : events) {
        if (e.step == rtl::TWalkStep::Folder) {
            if (path.empty()) {
                EXPECT_EQ(e.dir, root);
            } else {
                while (!path.empty() && path.back() != ParentOf(e.dir)) {
                    left.insert(path.back());
                    path.pop_back();
                }
                ASSERT_FALSE(path.empty()) << "folder outside its parent: " << testing::PrintToString(e.dir);
            }
            EXPECT_FALSE(left.count(e.dir)) << testing::PrintToString(e.dir);
            path.push_back(e.dir);
        } else if (e.step == rtl::TWalkStep::Entry) {
            ASSERT_TRUE(previous && previous->step != rtl::TWalkStep::Error);
            EXPECT_EQ(previous->dir, e.dir)
                << "entry away from its folder's event: " << testing::PrintToString(e.dir + L"\\" + e.name);
        }
        previous = &e;
    }
}

std::multiset<std::wstring> Entries(const std::vector<Event>& events)
{
    std::multiset<std::wstring> out;
    for (const Event& e : events)
        if (e.step == rtl::TWalkStep::Entry)
            out.insert(e.dir + L"\\" + e.name);
    return out;
}

std::vector<std::wstring> Folders(const std::vector<Event>& events)
{
    std::vector<std::wstring> out;
    for (const Event& e : events)
        if (e.step == rtl::TWalkStep::Folder)
            out.push_back(e.dir);
    return out;
}

class FolderWalkTest : public TempDirTest {};

} // namespace

TEST_F(FolderWalkTest, OrderTextsAndHiddenFolders)
{
    MakeFile(Path(L"a.txt"), 3);
    MakeDir(Path(L"A"));
    MakeFile(Path(L"A\\x.dat"), 1);
    MakeDir(Path(L"A\\B"));
    MakeFile(Path(L"A\\B\\y.txt"), 1);
    MakeDir(Path(L"C"));
    MakeFile(Path(L"C\\hidden.txt"), 1);
    SetFileAttributesW(Path(L"C\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    MakeHiddenAndSystemFolders(dir_, L"in.txt");

    const auto events = Walk(dir_);
    ExpectDepthFirst(events, dir_);
    // Hidden and system folders are reported as entries, not entered; hidden files are reported.
    EXPECT_EQ(Entries(events),
              (std::multiset<std::wstring>{Path(L"a.txt"), Path(L"A"), Path(L"A\\x.dat"), Path(L"A\\B"),
                                           Path(L"A\\B\\y.txt"), Path(L"C"), Path(L"C\\hidden.txt"),
                                           Path(L"Hid"), Path(L"Sys")}));
    auto folders = Folders(events);
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::wstring>{dir_, Path(L"A"), Path(L"A\\B"), Path(L"C")}));

    rtl::TWalkOptions all;
    all.EnterHiddenFolders = true;
    const auto withHidden = Entries(Walk(dir_, all));
    EXPECT_TRUE(withHidden.count(Path(L"Hid\\in.txt")) && withHidden.count(Path(L"Sys\\in.txt")));

    // The mask and the filter choose the entries; every folder is still entered.
    rtl::TWalkOptions txt;
    txt.Mask = L"*.TXT";
    txt.EntryAttr = 0;   // no folders, hidden or system entries
    const auto masked = Walk(dir_, txt);
    ExpectDepthFirst(masked, dir_);
    EXPECT_EQ(Entries(masked), (std::multiset<std::wstring>{Path(L"a.txt"), Path(L"A\\B\\y.txt")}));
    EXPECT_EQ(Folders(masked).size(), 4u);
}

TEST_F(FolderWalkTest, DriveRootTextHasNoBackslash)
{
    // The root of a drive is given as "X:"; entries below it read "X:\Name".
    const std::wstring drive = dir_.substr(0, 2);
    bool rootEntry = false;
    std::wstring firstSub;
    rtl::WalkFolder(drive, {}, [&](const rtl::TWalkEvent& e) {
        if (e.Step == rtl::TWalkStep::Entry && e.Dir == drive)
            rootEntry = true;
        if (e.Step == rtl::TWalkStep::Folder && e.Dir != drive) {
            firstSub = e.Dir;
            return rtl::TWalkAnswer::Stop;
        }
        return rtl::TWalkAnswer::Continue;
    });
    EXPECT_TRUE(rootEntry);
    ASSERT_GT(firstSub.size(), 3u);
    EXPECT_EQ(firstSub.substr(0, 3), drive + L"\\");
    EXPECT_NE(firstSub[3], L'\\');
}

TEST_F(FolderWalkTest, AnswerStopsAtOnce)
{
    for (int i = 0; i < 5; ++i) {
        MakeDir(Path(L"D" + std::to_wstring(i)));
        MakeFile(Path(L"D" + std::to_wstring(i) + L"\\f.txt"), 1);
    }
    for (const rtl::TWalkStep stopAt : {rtl::TWalkStep::Folder, rtl::TWalkStep::Entry}) {
        int seen = 0, after = 0;
        bool stopped = false;
        const bool ended = rtl::WalkFolder(dir_, {}, [&](const rtl::TWalkEvent& e) {
            if (stopped)
                ++after;
            if (e.Step == stopAt && ++seen == 2) {
                stopped = true;
                return rtl::TWalkAnswer::Stop;
            }
            return rtl::TWalkAnswer::Continue;
        });
        EXPECT_FALSE(ended);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(after, 0);
    }
    EXPECT_TRUE(rtl::WalkFolder(dir_, {}, [](const rtl::TWalkEvent&) { return rtl::TWalkAnswer::Continue; }));
}

TEST_F(FolderWalkTest, ErrorForAFolderThatCannotBeListed)
{
    std::vector<Event> events = Walk(Path(L"missing"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].step, rtl::TWalkStep::Folder);
    EXPECT_EQ(events[1].step, rtl::TWalkStep::Error);
    EXPECT_EQ(events[1].dir, Path(L"missing"));
}

TEST_F(FolderWalkTest, DeepAndLongPathsWalkToTheEnd)
{
    // Far deeper than MAX_PATH allows in one path, and deep enough to matter on a small stack.
    std::wstring dir = dir_;
    const int depth = 150;
    for (int i = 0; i < depth; ++i) {
        dir += L"\\d";
        MakeDir(dir);
    }
    MakeFile(dir + L"\\leaf.txt", 1);
    const auto events = Walk(dir_);
    EXPECT_EQ(Folders(events).size(), static_cast<std::size_t>(depth + 1));
    EXPECT_EQ(Entries(events).count(dir + L"\\leaf.txt"), 1u);
}

TEST_F(FolderWalkTest, LinkBackUpTheTreeIsNotEnteredAgain)
{
    MakeDir(Path(L"A"));
    MakeDir(Path(L"A\\B"));
    MakeFile(Path(L"A\\B\\f.txt"), 1);
    // A Linux symbolic link shows under Wine as a folder marked as a reparse point, as a junction
    // does on Windows: A\B\up leads back to A.
    TUnixLinks links;
    ASSERT_TRUE(links.Make(Path(L"A\\B"), L"..", L"up"));
    MakeDir(Path(L"C"));
    ASSERT_TRUE(links.Make(Path(L"C"), L"../A", L"side"));   // not a loop: walked once more

    const auto events = Walk(dir_);
    ExpectDepthFirst(events, dir_);
    auto folders = Folders(events);
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::wstring>{dir_, Path(L"A"), Path(L"A\\B"), Path(L"C"),
                                                  Path(L"C\\side"), Path(L"C\\side\\B")}));
    const auto entries = Entries(events);
    EXPECT_EQ(entries.count(Path(L"A\\B\\up")), 1u);   // reported, not entered
    EXPECT_EQ(entries.count(Path(L"C\\side\\B\\f.txt")), 1u);
}
