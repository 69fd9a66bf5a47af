// The change run on real files: times, attributes, stop, rows removed, close, parameters page.
#include "GuiTest.h"
#include "TempDir.h"

#include <commctrl.h>
#include <shlobj.h>

#include <functional>

#include "main/FileRows.h"
#include "rtl/SysUtils.h"
#include "utils/TamroUtils.h"

namespace {

using gui::MainFormTest;

// Watches the progress bar: each time the run moves it, the bar repaints during the next message
// processing of the run, which is where a user's click would arrive.
struct RunProbe {
    // Subclass id 1 together with Proc names this hook for its later removal. The object's own
    // address travels as reference data, so a probe has to stay where it was constructed.
    explicit RunProbe(TMainForm* f) : form(f) {
        SetWindowSubclass(f->PB->Handle(), &Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~RunProbe() { RemoveWindowSubclass(form->PB->Handle(), &Proc, 1); }
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
        auto* self = reinterpret_cast<RunProbe*>(ref);
        // Paints outside a run are passed through untouched, so showing the window or resetting
        // the bar after the run records nothing.
        if (msg == WM_PAINT && !self->form->FIdle) {
            int pos = int(SendMessageW(h, PBM_GETPOS, 0, 0));
            // A repaint at an unchanged position is no step. Since lastPos starts at 0, the paint
            // for the first row (position 0) is not recorded either: three rows give 1 and 2.
            if (pos != self->lastPos) {
                // Stored before the callback runs, so a further paint at the same position cannot
                // report it twice.
                self->lastPos = pos;
                if (pos != 0) self->positions.push_back(pos);  // 0 is the reset at the end
                // Sticky: one sighting during the run is enough, and the later hiding of the
                // animation does not undo it.
                self->animationShown = self->animationShown || IsWindowVisible(self->form->Animate1->Handle());
                self->caption = gui::WindowText(self->form->btnStartStop->Handle());
                // The callback runs inside the paint, in the middle of the run. Tests therefore
                // post their clicks and commands from here, which leaves them queued until the run
                // next processes messages.
                if (self->onPosition) self->onPosition(pos);
            }
        }
        return DefSubclassProc(h, msg, wp, lp);
    }
    TMainForm* form;
    int lastPos = 0;
    std::vector<int> positions;
    bool animationShown = false;
    std::wstring caption;
    std::function<void(int)> onPosition;
};

class RunTest : public MainFormTest {
protected:
    // The base set-up comes first because it supplies the form that is shown here.
    void SetUp() override {
        MainFormTest::SetUp();
        // Painting is what the probe watches: the window is shown.
        ShowWindow(form->Handle(), SW_SHOWNA);
        gui::Drain();
    }
    // The row's texts are taken from the file at this moment. A test that alters the file
    // afterwards has to rebuild the row if the two are to agree.
    std::wstring AddFile(const std::wstring& name) {
        std::wstring path = dir.File(name);
        form->AddFileRow(MakeFileRow(path));
        return path;
    }
    void Click(ui::TControl* c) { SendMessageW(c->Handle(), BM_CLICK, 0, 0); }
    // Each picker also gets a part that must be ignored: the date picker carries 06:00 (0.25 of a
    // day) and the time picker carries 1 January 2000. A run that took the whole value of either
    // one would miss the expected moment.
    void PickDate(int y, int mo, int d, int h, int mi, int s) {
        form->dtpDate->SetDateTime(rtl::EncodeDate(y, mo, d) + 0.25);
        form->dtpTime->SetDateTime(rtl::EncodeDate(2000, 1, 1) + rtl::EncodeTime(h, mi, s, 0));
    }
    // The click is sent, not posted, so it overtakes messages already waiting in the queue. Tests
    // use this by posting a user action before Start, which the run then meets at its first pause.
    void Start() {
        Click(form->btnStartStop);
        gui::Drain();
    }
    std::wstring Text(int row, int sub) { return form->lvFiles->Items[row]->SubItems[sub]; }
    gui::TempDir dir;
};

// The file's last-write and last-access times as local wall-clock time.
SYSTEMTIME LocalTime(const FILETIME& ft) {
    SYSTEMTIME utc, local;
    FileTimeToSystemTime(&ft, &utc);
    // This call applies the daylight saving rule of the date being converted, not the one in force
    // today. That is why a July time reads back correctly when the test runs in winter.
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    return local;
}

struct Times {
    SYSTEMTIME write, access;
};

Times ReadTimes(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA d{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d);
    return {LocalTime(d.ftLastWriteTime), LocalTime(d.ftLastAccessTime)};
}

// Seconds are expected as the run stores them, in steps of two, so callers pass 30 for a picked
// 31. Zero milliseconds show that the time came from the run and not from the file's creation.
void ExpectMoment(const SYSTEMTIME& t, int y, int mo, int d, int h, int mi, int s) {
    EXPECT_EQ(t.wYear, y);
    EXPECT_EQ(t.wMonth, mo);
    EXPECT_EQ(t.wDay, d);
    EXPECT_EQ(t.wHour, h);
    EXPECT_EQ(t.wMinute, mi);
    EXPECT_EQ(t.wSecond, s);
    EXPECT_EQ(t.wMilliseconds, 0);
}

// The expected texts are formatted from the file as it is now, so this shows that the row was
// refreshed, not that the format is right. The tests check the format with literal texts.
void ExpectRowShowsFile(RunTest* t, TMainForm* f, int row, const std::wstring& path) {
    (void)t;
    auto* item = f->lvFiles->Items[row];
    EXPECT_EQ(std::wstring(item->SubItems[fsCreated]), FileCreatedText(path));
    EXPECT_EQ(std::wstring(item->SubItems[fsModified]), FileModifiedText(path));
    EXPECT_EQ(std::wstring(item->SubItems[fsOpened]), FileOpenedText(path));
    EXPECT_EQ(std::wstring(item->SubItems[fsAttributes]), AttrLetters(std::uint16_t(rtl::FileGetAttr(path))));
}

TEST_F(RunTest, SetsTimesAndAttributesAndRowsShowWhatTheFilesHold) {
    std::wstring a = AddFile(L"a.txt"), b = AddFile(L"b.txt"), c = AddFile(L"Привет.txt");
    PickDate(2021, 7, 15, 10, 20, 31);  // summer time, set in any season
    Click(form->rbSetAttr);
    Click(form->cbHidden);  // archive is ticked from the start
    RunProbe probe(form);
    Start();

    EXPECT_EQ(probe.positions, (std::vector<int>{1, 2})) << "the bar moves once per handled file";
    EXPECT_TRUE(probe.animationShown);
    EXPECT_EQ(probe.caption, L"&Остановть");
    int row = 0;
    for (const std::wstring& path : {a, b, c}) {
        SCOPED_TRACE(row);
        Times t = ReadTimes(path);
        ExpectMoment(t.write, 2021, 7, 15, 10, 20, 30);  // seconds made even
        ExpectMoment(t.access, 2021, 7, 15, 10, 20, 30);
        // Wine cannot set the creation time: only the texts are compared for it.
        EXPECT_EQ(rtl::FileGetAttr(path) & 0x27u, 0x22u);
        ExpectRowShowsFile(this, form, row, path);
        // The first ten characters are the date part of a text such as "15.07.2021  10:20".
        EXPECT_EQ(Text(row, fsModified).substr(0, 10), L"15.07.2021");
        EXPECT_EQ(Text(row, fsAttributes), L"HA");
        ++row;
    }
    // Idle again.
    EXPECT_TRUE(form->FIdle);
    EXPECT_EQ(gui::WindowText(form->btnStartStop->Handle()), L"&Начать");
    EXPECT_FALSE(IsWindowVisible(form->Animate1->Handle()));
    EXPECT_EQ(form->PB->Position(), 0);
    // The maximum is the last row's index, so three rows give 2. It stays after the run, while the
    // position goes back to 0.
    EXPECT_EQ(form->PB->Max(), 2);
}

TEST_F(RunTest, DoNotChangeBothWalksTheListAndChangesNothing) {
    std::wstring a = AddFile(L"a.txt"), b = AddFile(L"b.txt");
    FILETIME old{};
    old.dwHighDateTime = 0x01D00000;  // some moment in 2014
    for (auto& p : {a, b}) {
        // The right to write attributes is all that SetFileTime needs. The handle shares nothing,
        // so it is closed before the form works on the file.
        HANDLE h = CreateFileW(p.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // The null first argument leaves the creation time as it is.
        SetFileTime(h, nullptr, &old, &old);
        CloseHandle(h);
    }
    // The rows were made before the stamps were set and still show the old times. They are built
    // again so that the text kept below matches the file.
    form->lvFiles->Items.Clear();
    form->AddFileRow(MakeFileRow(a));
    form->AddFileRow(MakeFileRow(b));
    std::wstring before = Text(1, fsModified);
    // The attribute group still stands at its starting choice, "do not change", so with this click
    // neither times nor attributes are to be written.
    Click(form->rbDonNotChangeDate);
    RunProbe probe(form);
    Start();
    EXPECT_EQ(probe.positions, (std::vector<int>{1}));
    EXPECT_EQ(Text(1, fsModified), before);
    WIN32_FILE_ATTRIBUTE_DATA d{};
    GetFileAttributesExW(b.c_str(), GetFileExInfoStandard, &d);
    EXPECT_EQ(d.ftLastWriteTime.dwHighDateTime, old.dwHighDateTime);
    // The stamp is not a whole number of seconds. Had the run written the time back in its
    // two-second steps, the low half would differ even if the minute looked the same.
    EXPECT_EQ(d.ftLastWriteTime.dwLowDateTime, old.dwLowDateTime);
}

TEST_F(RunTest, StopBetweenTwoFilesFinishesTheOneAtHand) {
    std::wstring files[4];
    for (int i = 0; i < 4; ++i) files[i] = AddFile(L"f" + std::to_wstring(i) + L".txt");
    std::wstring untouched = Text(2, fsModified);
    PickDate(2020, 1, 10, 8, 0, 0);
    RunProbe probe(form);
    // The user presses Stop right after the second file (position 1) was handled.
    probe.onPosition = [&](int pos) {
        // Posted, so the click waits until the paint is over and arrives at the run's next pause,
        // before the third file is started.
        if (pos == 1) PostMessageW(form->btnStartStop->Handle(), BM_CLICK, 0, 0);
    };
    Start();
    EXPECT_TRUE(form->FIdle);
    EXPECT_EQ(gui::WindowText(form->btnStartStop->Handle()), L"&Начать");
    EXPECT_FALSE(IsWindowVisible(form->Animate1->Handle()));
    for (int i = 0; i < 2; ++i) ExpectMoment(ReadTimes(files[i]).write, 2020, 1, 10, 8, 0, 0);
    // These files keep the time of their creation by this test, so their year is the current one.
    for (int i = 2; i < 4; ++i) EXPECT_NE(ReadTimes(files[i]).write.wYear, 2020);
    EXPECT_EQ(Text(2, fsModified), untouched);
}

TEST_F(RunTest, ReadOnlyFileLosesTheBitFirstAndGetsItsTimesOnTheSecondRun) {
    std::wstring path = dir.File(L"ro.txt");
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    form->AddFileRow(MakeFileRow(path));
    form->AddFileRow(MakeFileRow(path));  // the same file twice is handled twice
    SYSTEMTIME before = ReadTimes(path).write;
    PickDate(2019, 3, 3, 3, 3, 3);
    Click(form->rbSetAttr);  // archive only
    // One row is left, so the first run meets the file once and shows what a single pass does to a
    // read-only file.
    form->lvFiles->Items.Delete(1);
    Start();
    EXPECT_EQ(rtl::FileGetAttr(path) & FILE_ATTRIBUTE_READONLY, 0u);
    SYSTEMTIME after = ReadTimes(path).write;
    // This fixes the order within one file: the times are tried while the read-only bit still
    // stands, and the attributes are replaced after that.
    EXPECT_EQ(after.wYear, before.wYear) << "times stay: the file was read-only when its turn came";
    EXPECT_EQ(after.wMinute, before.wMinute);
    Start();
    // The bit is gone by now, so the same picked date takes effect; 3 seconds are stored as 2.
    ExpectMoment(ReadTimes(path).write, 2019, 3, 3, 3, 3, 2);
    ExpectRowShowsFile(this, form, 0, path);

    // Listed twice and read-only: the first pass clears the bit, the second sets the times.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    // The row from the first part is still there, so this makes two rows for one path and a single
    // run passes over the file twice.
    form->AddFileRow(MakeFileRow(path));
    PickDate(2018, 8, 8, 8, 8, 8);
    Start();
    ExpectMoment(ReadTimes(path).write, 2018, 8, 8, 8, 8, 8);
}

TEST_F(RunTest, YearOutsideThePackedRangeLeavesFilesAndShowsNoMessage) {
    std::wstring path = AddFile(L"a.txt");
    SYSTEMTIME before = ReadTimes(path).write;
    // A text the file could never produce, so its replacement proves that the row is refreshed
    // even when no time was written.
    form->lvFiles->Items[0]->SubItems[fsModified] = L"stale";
    // One year on each side of the range.
    for (int year : {1975, 2100}) {
        PickDate(year, 5, 5, 5, 5, 5);
        Start();
        EXPECT_EQ(ReadTimes(path).write.wYear, before.wYear);
        EXPECT_EQ(Text(0, fsModified), FileModifiedText(path)) << "texts are read again from the file";
    }
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(RunTest, MissingFileIsSkippedAndItsRowKept) {
    std::wstring a = AddFile(L"a.txt"), gone = AddFile(L"gone.txt"), c = AddFile(L"c.txt");
    std::wstring kept = Text(1, fsModified);
    // The row stays in the list while its file goes, so the run finds out only when it reaches
    // index 1.
    DeleteFileW(gone.c_str());
    PickDate(2022, 2, 2, 2, 2, 2);
    RunProbe probe(form);
    Start();
    // The indexes are 0, 1 and 2. Index 0 is never recorded, index 1 is the missing file, and so
    // only 2 remains.
    EXPECT_EQ(probe.positions, (std::vector<int>{2})) << "the missing file does not move the bar";
    EXPECT_EQ(Text(1, fsModified), kept);
    ExpectMoment(ReadTimes(c).write, 2022, 2, 2, 2, 2, 2);
    ASSERT_EQ(form->lvFiles->Items.Count(), 3);
}

TEST_F(RunTest, ASortAndARemovalDuringTheRunNeitherRepeatNorSkipAFile) {
    std::wstring files[5];
    for (int i = 0; i < 5; ++i) files[i] = AddFile(L"f" + std::to_wstring(i) + L".txt");
    PickDate(2020, 6, 6, 6, 6, 6);
    RunProbe probe(form);
    probe.onPosition = [&](int pos) {
        if (pos != 1) return;
        // After f1: the user sorts by name twice (descending: f4 f3 f2 f1 f0), removes f3 and
        // picks another date, which the files still to come get.
        auto command = [&](ui::TMenuItem* item) {
            // Posted commands keep their order, so both sorts are done before the removal, and all
            // three wait until the paint is over.
            PostMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(item->Command(), 0), 0);
        };
        command(form->item_ByName);
        command(form->item_ByName);
        // The sorts are still queued, so index 3 is f3 here. After them f3 stands at index 1, and
        // the removal hits the right row only if the selection moved with the item.
        form->lvFiles->SetSelected(form->lvFiles->Items[3]);
        command(form->item_RemoveFile);
        // This takes effect at once, while f0 and f1 are already done: f2 and f4 get the 2021
        // date, whatever rows they stand in by then.
        PickDate(2021, 7, 7, 7, 7, 6);
    };
    Start();
    EXPECT_TRUE(form->FIdle);
    // Positions follow the order at the start: f1, f2 and f4 report 1, 2 and 4, and the removed f3
    // leaves a gap at 3.
    EXPECT_EQ(probe.positions, (std::vector<int>{1, 2, 4})) << "the bar counts the rows the run began with";
    for (int i : {0, 1}) ExpectMoment(ReadTimes(files[i]).write, 2020, 6, 6, 6, 6, 6);
    for (int i : {2, 4}) ExpectMoment(ReadTimes(files[i]).write, 2021, 7, 7, 7, 7, 6);
    EXPECT_NE(ReadTimes(files[3]).write.wYear, 2020);
    EXPECT_NE(ReadTimes(files[3]).write.wYear, 2021);
    ASSERT_EQ(form->lvFiles->Items.Count(), 4);
    EXPECT_EQ(form->lvFiles->Items[0]->Caption(), L"f4.txt");
    EXPECT_EQ(Text(0, fsModified).substr(0, 10), L"07.07.2021") << "the row of the file handled shows it";
    // The list now reads f4, f2, f1, f0, so row 3 is f0, which was handled before the date
    // changed.
    EXPECT_EQ(Text(3, fsModified).substr(0, 10), L"06.06.2020");
}

TEST_F(RunTest, ChoosingSetAttributesDuringARunGivesTheTickedOnes) {
    std::wstring a = AddFile(L"a.txt");
    PickDate(2020, 5, 5, 5, 5, 4);
    // Set directly and not clicked, because the attribute boxes are disabled while "do not change"
    // is chosen.
    form->cbHidden->SetChecked(true);  // ticked while the option still says "do not change"
    Click(form->rbDonNotChangeDate);
    // The user chooses "set" just after pressing Start, before the first file.
    PostMessageW(form->rbSetAttr->Handle(), BM_CLICK, 0, 0);
    Start();
    // The mask 0x27 covers read-only (1), hidden (2), system (4) and archive (0x20), so 0x22 means
    // hidden and archive alone.
    EXPECT_EQ(rtl::FileGetAttr(a) & 0x27u, 0x22u) << "hidden and archive, not every attribute stripped";
    EXPECT_EQ(Text(0, fsAttributes), L"HA");
}

TEST_F(RunTest, ListClearedAndRefilledDuringARunEndsIt) {
    AddFile(L"a.txt");
    AddFile(L"b.txt");
    std::wstring other = dir.File(L"other.txt");
    SYSTEMTIME before = ReadTimes(other).write;
    PickDate(2020, 4, 4, 4, 4, 4);
    // Clear list and a drop of another file, both handled in the run's first pause.
    PostMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(form->item_ClearList->Command(), 0), 0);
    // GHND zeroes the block, and the two extra characters become the terminator of the name and
    // the empty name that ends the list.
    HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + (other.size() + 2) * sizeof(wchar_t));
    auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
    // The offset of the name list from the start of the block; the list follows the header
    // directly.
    df->pFiles = sizeof(DROPFILES);
    df->fWide = TRUE;
    std::copy(other.begin(), other.end(), reinterpret_cast<wchar_t*>(df + 1));
    GlobalUnlock(mem);
    // The block now belongs to the window that receives the drop, so the test does not free it. It
    // was posted after the clear command and is therefore handled after it.
    PostMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(mem), 0);
    Start();
    ASSERT_EQ(form->lvFiles->Items.Count(), 1);
    EXPECT_EQ(ReadTimes(other).write.wYear, before.wYear) << "the run was not started for the new row";
    EXPECT_TRUE(form->FIdle);
}

TEST_F(RunTest, ClosingTheWindowDuringARunStopsItAndTheFormIsDestroyed) {
    std::wstring files[3];
    for (int i = 0; i < 3; ++i) files[i] = AddFile(L"f" + std::to_wstring(i) + L".txt");
    PickDate(2020, 9, 9, 9, 9, 8);
    bool destroyed = false;
    form->OnDestroy = [&](ui::TObject* s) {
        // Assigning OnDestroy replaces the form's own handler, so that handler is called from here
        // to keep its work.
        form->FormDestroy(s);
        destroyed = true;
    };
    RunProbe probe(form);
    probe.onPosition = [&](int pos) {
        if (pos == 1) PostMessageW(form->Handle(), WM_CLOSE, 0, 0);  // the close box
    };
    Start();
    EXPECT_TRUE(ui::Application->Terminated());
    ExpectMoment(ReadTimes(files[1]).write, 2020, 9, 9, 9, 9, 8);
    // The close request arrives after the second file, so the third keeps its time, as with Stop.
    EXPECT_NE(ReadTimes(files[2]).write.wYear, 2020);
    ui::Application->Run();  // the loop ends at once and destroys the form
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ui::Application->MainForm(), nullptr);
}

TEST_F(RunTest, OneRowAndNoRows) {
    Start();  // no rows: ignored
    EXPECT_TRUE(form->FIdle);
    // A start without rows returns before it sets the bar's range, so the maximum is still 100.
    EXPECT_EQ(form->PB->Max(), 100);
    std::wstring a = AddFile(L"a.txt");
    PickDate(2023, 12, 21, 9, 5, 59);
    Start();
    // The last index of a single row is 0, so the bar has no distance to move.
    EXPECT_EQ(form->PB->Max(), 0);
    ExpectMoment(ReadTimes(a).write, 2023, 12, 21, 9, 5, 58);
    // Russian short formats: seconds are cut, never rounded up.
    EXPECT_EQ(Text(0, fsModified), L"21.12.2023  09:05");
}

TEST_F(MainFormTest, ParametersPageEnablesTheControlsOfTheChosenOption) {
    TMainForm* f = form;
    auto click = [](ui::TControl* c) { SendMessageW(c->Handle(), BM_CLICK, 0, 0); };
    // Gives the states in the order the controls are listed, so one comparison covers a whole
    // group and a failure shows which member differs.
    auto enabled = [](std::initializer_list<ui::TControl*> cs) {
        std::vector<bool> v;
        for (auto* c : cs) v.push_back(IsWindowEnabled(c->Handle()) != 0);
        return v;
    };
    // Start state.
    EXPECT_TRUE(f->rbSetSelectedDate->Checked());
    EXPECT_TRUE(f->rbNotChangeAttr->Checked());
    EXPECT_EQ(enabled({f->dtpDate, f->dtpTime, f->btnToday}), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(enabled({f->cbReadOnly, f->cbHidden, f->cbArchive, f->cbSystem}),
              (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(enabled({f->rbSetNewestDate, f->rbSetOldestDate}), (std::vector<bool>{false, false}));
    EXPECT_TRUE(f->cbArchive->Checked());

    rtl::TDateTime picked = rtl::EncodeDate(2001, 2, 3) + rtl::EncodeTime(4, 5, 6, 0);
    f->dtpDate->SetDateTime(picked);
    click(f->rbDonNotChangeDate);
    EXPECT_EQ(enabled({f->dtpDate, f->dtpTime, f->btnToday}), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(f->rbNotChangeAttr->Checked()) << "the groups are independent";
    click(f->rbSetSelectedDate);
    EXPECT_EQ(enabled({f->dtpDate, f->dtpTime, f->btnToday}), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(f->dtpDate->Date(), rtl::EncodeDate(2001, 2, 3)) << "a disabled picker keeps its value";

    click(f->rbSetAttr);
    EXPECT_EQ(enabled({f->cbReadOnly, f->cbHidden, f->cbArchive, f->cbSystem}),
              (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(f->rbSetSelectedDate->Checked());
    click(f->cbSystem);
    click(f->rbNotChangeAttr);
    EXPECT_TRUE(f->cbSystem->Checked()) << "a disabled box keeps its tick";
    // System (4) plus archive (0x20), which was ticked from the start. The boxes are disabled at
    // this point, so the result depends on the ticks alone and not on the chosen option.
    EXPECT_EQ(f->ChosenAttributes(), 0x24u);

    click(f->btnToday);
    SYSTEMTIME now;
    GetLocalTime(&now);
    int y, m, d;
    rtl::DecodeDate(f->dtpDate->Date(), y, m, d);
    EXPECT_EQ(y, now.wYear);
}

} // namespace
