// The file list control: rows held by us and shown by the control, checked through the
// control's own messages, as a user (or another program) would see them.
#include "GuiTest.h"

#include <commctrl.h>

#include <memory>
#include <stdexcept>

#include "ui/Form.h"
#include "ui/ListView.h"

namespace {

using ui::TListItem;
using ui::TListView;

// One shown form for all the cases, each with a list of its own: under Xvfb without a window
// manager, Wine waits two seconds for every top-level window that goes.
class ListViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        form = new ui::TForm(640, 480);
        form->Show();
        gui::Drain();
    }
    static void TearDownTestSuite() {
        delete form;
        form = nullptr;
        gui::Drain();
    }
    void SetUp() override {
        owned = std::make_unique<TListView>(form);
        list = owned.get();
        list->SetAlign(ui::TAlign::alClient);
        for (int i = 0; i < 8; ++i) list->Columns.Add(L"c" + std::to_wstring(i), 70);
        gui::Drain();
    }
    void TearDown() override {
        owned.reset();
        gui::Drain();
        EXPECT_TRUE(errors.shown.empty()) << (errors.shown.empty() ? "" : ui::WideToUtf8(errors.shown[0].text));
    }

    HWND H() const { return list->Handle(); }
    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return SendMessageW(H(), msg, wp, lp); }
    int ShownCount() const { return int(Send(LVM_GETITEMCOUNT)); }
    // What the scroll bar tells the user, without asking the control anything.
    int VScrollMax() const {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE;
        GetScrollInfo(H(), SB_VERT, &si);
        return si.nMax;
    }
    int SelectedRow() const { return int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); }
    std::wstring Text(int row, int column) const {
        wchar_t buf[260] = L"?";
        LVITEMW it{};
        it.iSubItem = column;
        it.pszText = buf;
        it.cchTextMax = 260;
        Send(LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&it));
        return buf;
    }
    // The captions of all rows as the control shows them.
    std::vector<std::wstring> Captions() const {
        std::vector<std::wstring> out;
        for (int i = 0, n = ShownCount(); i < n; ++i) out.push_back(Text(i, 0));
        return out;
    }
    TListItem* AddRow(const std::wstring& caption, std::vector<std::wstring> subItems = {}) {
        TListItem* item = list->Items.Add();
        item->SetCaption(caption);
        for (auto& s : subItems) item->SubItems.Add(s);
        return item;
    }
    void SetState(int row, UINT state, UINT mask) {
        LVITEMW it{};
        it.state = state;
        it.stateMask = mask;
        Send(LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&it));
    }
    // A real click in the middle of a row's caption.
    void ClickRow(int row) {
        RECT r{};
        r.left = LVIR_LABEL;
        ASSERT_TRUE(Send(LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r)));
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The control waits for the button to come up (drag detection): it is queued first.
        PostMessageW(H(), WM_LBUTTONUP, 0, at);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
        gui::Drain();
    }

    static inline ui::TForm* form = nullptr;
    std::unique_ptr<TListView> owned;
    TListView* list = nullptr;
    gui::ErrorBoxes errors;
    struct Change { TListItem* item; ui::TItemChange kind; int count; };
    std::vector<Change> changes;
    void RecordChanges() {
        list->OnChange = [this](ui::TObject* sender, TListItem* item, ui::TItemChange kind) {
            EXPECT_EQ(sender, list);
            changes.push_back({item, kind, list->Items.Count()});
        };
    }
};

TEST_F(ListViewTest, CreatedAsTheFileListNeedsIt) {
    LONG_PTR style = GetWindowLongPtrW(H(), GWL_STYLE);
    EXPECT_TRUE(style & LVS_OWNERDATA);
    EXPECT_TRUE(style & LVS_SINGLESEL);
    EXPECT_TRUE(style & LVS_SHAREIMAGELISTS);
    EXPECT_FALSE(style & LVS_EDITLABELS) << "captions are read-only";
    EXPECT_FALSE(style & LVS_NOSORTHEADER) << "headers are clickable";
    EXPECT_TRUE(Send(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_FULLROWSELECT);

    // Hiding the selection when the list has no focus is a switch.
    list->SetHideSelection(false);
    EXPECT_TRUE(GetWindowLongPtrW(H(), GWL_STYLE) & LVS_SHOWSELALWAYS);
    list->SetHideSelection(true);
    EXPECT_FALSE(GetWindowLongPtrW(H(), GWL_STYLE) & LVS_SHOWSELALWAYS);

    // The shell's image lists are shared: the list view never destroys them.
    HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    HIMAGELIST large = ImageList_Create(32, 32, ILC_COLOR32, 1, 1);
    ImageList_SetImageCount(small, 3);
    list->SetImageList(LVSIL_SMALL, small);
    list->SetImageList(LVSIL_NORMAL, large);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, LVSIL_SMALL)), small);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, LVSIL_NORMAL)), large);
    owned.reset();
    EXPECT_EQ(ImageList_GetImageCount(small), 3) << "still a live image list";
    EXPECT_TRUE(ImageList_Destroy(small));
    EXPECT_TRUE(ImageList_Destroy(large));
}

TEST_F(ListViewTest, ViewStylesSwitchTheControlsView) {
    struct Case { ui::TViewStyle style; DWORD type; } cases[] = {
        {ui::TViewStyle::vsIcon, LVS_ICON},
        {ui::TViewStyle::vsSmallIcon, LVS_SMALLICON},
        {ui::TViewStyle::vsList, LVS_LIST},
        {ui::TViewStyle::vsReport, LVS_REPORT},
    };
    for (int i = 0; i < 30; ++i) AddRow(L"file" + std::to_wstring(i));
    EXPECT_EQ(list->ViewStyle(), ui::TViewStyle::vsReport);
    for (auto& c : cases) {
        list->SetViewStyle(c.style);
        gui::Drain();
        EXPECT_EQ(DWORD(GetWindowLongPtrW(H(), GWL_STYLE)) & LVS_TYPEMASK, c.type);
        EXPECT_EQ(list->ViewStyle(), c.style);
        EXPECT_EQ(ShownCount(), 30);
    }
    // Icons are laid out in rows from the top left.
    list->SetViewStyle(ui::TViewStyle::vsIcon);
    POINT p0{}, p1{};
    Send(LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&p0));
    Send(LVM_GETITEMPOSITION, 1, reinterpret_cast<LPARAM>(&p1));
    EXPECT_LT(p0.y, 40);
    EXPECT_EQ(p1.y, p0.y) << "the second icon sits beside the first";
    EXPECT_GT(p1.x, p0.x);
}

TEST_F(ListViewTest, ColumnsShowTheirCaptionWidthAndAlignment) {
    auto other = std::make_unique<TListView>(form);
    TListView* l = other.get();
    l->Columns.Add(L"Имя", 200);
    l->Columns.Add(L"Размер", 55, ui::TAlignment::taRightJustify);
    l->Columns[0]->SetCaption(L"Файл");
    struct Case { int index; const wchar_t* caption; int width; int fmt; } cases[] = {
        {0, L"Файл", 200, LVCFMT_LEFT},
        {1, L"Размер", 55, LVCFMT_RIGHT},
    };
    ASSERT_EQ(l->Columns.Count(), 2);
    for (auto& c : cases) {
        wchar_t buf[64] = L"";
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.pszText = buf;
        col.cchTextMax = 64;
        ASSERT_TRUE(SendMessageW(l->Handle(), LVM_GETCOLUMNW, WPARAM(c.index), reinterpret_cast<LPARAM>(&col)));
        EXPECT_STREQ(buf, c.caption);
        EXPECT_EQ(col.cx, c.width);
        EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, c.fmt);
        EXPECT_EQ(l->Columns[c.index]->Caption(), c.caption);
        EXPECT_EQ(l->Columns[c.index]->Width(), c.width);
    }
    EXPECT_THROW(l->Columns[2], ui::Exception);
}

TEST_F(ListViewTest, RowsShowTheirCaptionAndSubItemsAtOnceWhenAsked) {
    RecordChanges();
    // One by one, as a folder search adds them: whoever asks the control gets every row.
    AddRow(L"a.txt", {L"10", L"Текст", L"01.02.2023  10:00", L"", L"", L"A", L"C:\\Data"});
    AddRow(L"b.txt", {L"20"});
    TListItem* c = AddRow(L"c.txt");
    c->SetImageIndex(4);
    EXPECT_EQ(ShownCount(), 3);
    EXPECT_EQ(Text(0, 0), L"a.txt");
    EXPECT_EQ(Text(0, 1), L"10");
    EXPECT_EQ(Text(0, 2), L"Текст");
    EXPECT_EQ(Text(0, 7), L"C:\\Data");
    EXPECT_EQ(Text(1, 1), L"20");
    EXPECT_EQ(Text(1, 2), L"") << "past its sub-items a row shows empty texts";
    LVITEMW it{};
    it.mask = LVIF_IMAGE;
    it.iItem = 2;
    ASSERT_TRUE(Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_EQ(it.iImage, 4);

    // The rows were reported together, once they showed, with the count the list then had.
    ASSERT_FALSE(changes.empty());
    EXPECT_LE(changes.size(), 2u);
    EXPECT_EQ(changes.back().count, 3);
    EXPECT_EQ(changes.back().item, c);

    EXPECT_EQ(list->Items.Count(), 3);
    EXPECT_EQ(list->Items[2], c);
    EXPECT_EQ(c->Index(), 2);
    EXPECT_EQ(list->Items.IndexOf(c), 2);
    EXPECT_EQ(list->Items.IndexOf(nullptr), -1);
    EXPECT_THROW(list->Items[3], ui::Exception);
    EXPECT_THROW(list->Items[-1], ui::Exception);
}

TEST_F(ListViewTest, RowsArrivingOneByOneReachTheControlInBatchesAndAllOnceTheyStop) {
    RecordChanges();
    list->RefreshInterval = 20;
    constexpr int kRows = 300;
    for (int i = 0; i < kRows; ++i) AddRow(L"row" + std::to_wstring(i), {L"1"});
    // Not one report per row: the first rows show at once, the rest with the next tick.
    EXPECT_LT(changes.size(), size_t(kRows) / 2);

    // The refresh tick after the rows stopped shows them all, without anyone asking.
    UINT_PTR guard = SetTimer(nullptr, 0, 5000, nullptr);
    bool timedOut = false;
    while (changes.empty() || changes.back().count != kRows) {
        MSG msg;
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == guard) {
            timedOut = true;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    KillTimer(nullptr, guard);
    ASSERT_FALSE(timedOut) << "the rows never showed by themselves";
    EXPECT_EQ(changes.back().count, kRows);
    size_t reports = changes.size();
    EXPECT_EQ(ShownCount(), kRows);
    EXPECT_EQ(Text(kRows - 1, 0), L"row299");
    EXPECT_EQ(changes.size(), reports) << "nothing more to report";
}

TEST_F(ListViewTest, AnUpdateBracketNestsAndShowsTheRowsAtItsOutermostEnd) {
    RecordChanges();
    AddRow(L"before");
    list->Flush();
    changes.clear();

    list->Items.BeginUpdate();
    AddRow(L"one");
    list->Items.BeginUpdate();
    AddRow(L"two");
    list->Items.EndUpdate();
    EXPECT_EQ(list->Items.UpdateCount(), 1);
    for (int i = 0; i < 100; ++i) AddRow(L"more");
    gui::Drain();
    EXPECT_TRUE(changes.empty()) << "nothing reported inside the bracket";
    list->Items.EndUpdate();
    EXPECT_EQ(list->Items.UpdateCount(), 0);

    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].count, 103);
    EXPECT_EQ(VScrollMax(), 102) << "the scroll bar covers every row";
    std::vector<std::wstring> shown = Captions();
    ASSERT_EQ(shown.size(), 103u);
    EXPECT_EQ(std::vector<std::wstring>(shown.begin(), shown.begin() + 3),
              (std::vector<std::wstring>{L"before", L"one", L"two"}));
    // The list paints again after the bracket.
    EXPECT_TRUE(GetUpdateRect(H(), nullptr, FALSE));
    list->Items.EndUpdate();  // an unpaired end does no harm
    EXPECT_EQ(list->Items.UpdateCount(), 0);
}

TEST_F(ListViewTest, ChangedTextsShowAndRepaintTheirRow) {
    AddRow(L"a.txt", {L"10", L"", L"", L"", L"", L"", L"C:\\A"});
    TListItem* b = AddRow(L"b.txt", {L"20"});
    list->Flush();
    RecordChanges();
    UpdateWindow(H());
    ASSERT_FALSE(GetUpdateRect(H(), nullptr, FALSE));

    // As a change run refreshes a row: sub-items by index, read back at once.
    b->SubItems[2] = L"05.05.2024  12:00";
    b->SubItems.Set(5, L"RA");
    EXPECT_EQ(Text(1, 3), L"05.05.2024  12:00");
    EXPECT_EQ(Text(1, 6), L"RA");
    EXPECT_EQ(std::wstring(b->SubItems[2]), L"05.05.2024  12:00");
    EXPECT_EQ(b->SubItems.Count(), 6);
    EXPECT_TRUE(changes.empty()) << "sub-items are no caption, image or state";
    list->Flush();
    RECT dirty{}, row{};
    row.left = LVIR_BOUNDS;
    Send(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    ASSERT_TRUE(GetUpdateRect(H(), &dirty, FALSE)) << "the row is repainted";
    RECT both;
    EXPECT_TRUE(IntersectRect(&both, &dirty, &row));

    b->SetCaption(L"renamed.txt");
    b->SetImageIndex(3);
    b->SetImageIndex(3);  // no change, no report
    EXPECT_EQ(Text(1, 0), L"renamed.txt");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].item, b);
    EXPECT_EQ(changes[0].kind, ui::TItemChange::ctText);
    EXPECT_EQ(changes[1].kind, ui::TItemChange::ctImage);
}

TEST_F(ListViewTest, SelectionByClickOrMessageIsOneRowAndReported) {
    for (int i = 0; i < 5; ++i) AddRow(L"f" + std::to_wstring(i));
    RecordChanges();
    ClickRow(2);
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(list->Selected(), list->Items[2]);
    EXPECT_TRUE(list->Items[2]->Selected());
    EXPECT_TRUE(list->Items[2]->Focused());
    bool reported = false;
    for (auto& c : changes) reported |= c.item == list->Items[2] && c.kind == ui::TItemChange::ctState;
    EXPECT_TRUE(reported);

    // Another program selects a row: still one selected row, and the list knows which.
    changes.clear();
    SetState(4, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 1);
    EXPECT_EQ(list->Selected(), list->Items[4]);
    EXPECT_FALSE(changes.empty());

    list->SetSelected(list->Items[1]);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 1);
    list->SetSelected(nullptr);
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_EQ(list->Selected(), nullptr);

    // A row added just now can be selected at once.
    TListItem* fresh = AddRow(L"new");
    fresh->SetSelected(true);
    EXPECT_EQ(SelectedRow(), 5);
}

TEST_F(ListViewTest, RemovedRowsGoAtOnceAndTheSelectionStaysWithItsRow) {
    std::vector<std::wstring> deleted;
    list->OnDeletion = [&](ui::TObject*, TListItem* item) { deleted.push_back(item->Caption()); };
    std::vector<TListItem*> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(AddRow(L"f" + std::to_wstring(i)));
    list->SetSelected(rows[4]);
    ASSERT_EQ(VScrollMax(), 5);

    // Last to first, as a folder is removed; a change run reading by position sees the
    // count shrink at once.
    list->Items.Delete(3);
    list->Items.Delete(1);
    EXPECT_EQ(list->Items.Count(), 4);
    EXPECT_EQ(deleted, (std::vector<std::wstring>{L"f3", L"f1"}));
    EXPECT_EQ(rows[4]->Index(), 2);
    EXPECT_EQ(rows[5]->Index(), 3);
    gui::Drain();
    EXPECT_EQ(VScrollMax(), 3) << "the control caught up by itself";
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"f0", L"f2", L"f4", L"f5"}));
    EXPECT_EQ(SelectedRow(), 2) << "the selection moved up with its row";
    EXPECT_EQ(list->Selected(), rows[4]);

    // Removing the selected row leaves nothing selected; the rows after it move up.
    list->Items.Delete(2);
    EXPECT_EQ(list->Selected(), nullptr);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 0);
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"f0", L"f2", L"f5"}));
    EXPECT_THROW(list->Items.Delete(3), ui::Exception);

    deleted.clear();
    list->Items.Clear();
    EXPECT_EQ(deleted.size(), 3u);
    EXPECT_EQ(ShownCount(), 0);
    EXPECT_EQ(list->Selected(), nullptr);
    list->Items.Clear();  // clearing an empty list is fine
    AddRow(L"again");
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"again"}));
}

TEST_F(ListViewTest, SortOrdersTheRowsOnceByTheCompareEvent) {
    // Sizes in sub-item 0; Data carries the direction, as the program flips it per click.
    const wchar_t* names[] = {L"a", L"b", L"c", L"d", L"e"};
    const wchar_t* sizes[] = {L"30", L"10", L"20", L"10", L"5"};
    for (int i = 0; i < 5; ++i) AddRow(names[i], {sizes[i]});
    list->OnCompare = [](ui::TObject*, TListItem* a, TListItem* b, int dir, int& compare) {
        compare = dir * (std::stoi(a->SubItems[0]) - std::stoi(b->SubItems[0]));
    };
    TListItem* c = list->Items[2];
    list->SetSelected(c);
    UpdateWindow(H());

    list->Sort(1);
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"e", L"b", L"d", L"c", L"a"})) << "equal rows keep their order";
    EXPECT_EQ(c->Index(), 3);
    EXPECT_EQ(SelectedRow(), 3) << "the selection moves with its row";
    EXPECT_TRUE(GetUpdateRect(H(), nullptr, FALSE)) << "repainted";
    list->Sort(-1);
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"a", L"c", L"b", L"d", L"e"}));
    EXPECT_EQ(SelectedRow(), 1);

    // A standing order it is not: a row added later goes to the end.
    AddRow(L"z", {L"1000"});
    EXPECT_EQ(Text(5, 0), L"z");

    // A compare handler that fails leaves the rows as they were.
    list->OnCompare = [](ui::TObject*, TListItem*, TListItem*, int, int&) { throw std::runtime_error("bad"); };
    EXPECT_THROW(list->Sort(), std::runtime_error);
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"a", L"c", L"b", L"d", L"e", L"z"}));

    // Nothing to order: no call, no error.
    list->Items.Clear();
    list->Sort();
    AddRow(L"only");
    list->Sort();
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"only"}));
}

TEST_F(ListViewTest, KeysAreMadeWhenTheirTextIsSetAndFollowIt) {
    AddRow(L"before", {L"7"});
    auto number = [](std::wstring_view text, std::int64_t& key) {
        if (text.empty() || text.find_first_not_of(L"0123456789") != text.npos) return false;
        key = std::stoll(std::wstring(text));
        return true;
    };
    list->SetKeyMaker(0, number);
    list->SetKeyMaker(2, number);
    const int slot = list->KeySlot(0);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(list->KeySlot(1), -1);
    auto key = [&](int row, int s) {
        std::int64_t k = -1;
        return list->Items[row]->SubItems.Key(s, k) ? k : -1;
    };
    EXPECT_EQ(key(0, slot), 7) << "rows already there get theirs at once";
    AddRow(L"after", {L"12"});
    EXPECT_EQ(key(1, slot), 12);
    list->Items[1]->SubItems[0] = L"99";
    EXPECT_EQ(key(1, slot), 99);
    list->Items[1]->SubItems[0] = L"x";
    EXPECT_EQ(key(1, slot), -1) << "a text that gives none leaves no old key behind";
    // A keyed sub-item set past a row's end, and the empty texts put before it.
    list->Items[0]->SubItems[3] = L"x";
    EXPECT_EQ(key(0, list->KeySlot(2)), -1);
    list->Items[0]->SubItems[2] = L"5";
    EXPECT_EQ(key(0, list->KeySlot(2)), 5);
    list->Items[0]->SubItems.Clear();
    EXPECT_EQ(key(0, slot), -1);

    // Keys move with their rows; the selection and the focus too, also on different rows.
    list->Items[0]->SubItems[0] = L"3";
    list->Items[1]->SubItems[0] = L"1";
    AddRow(L"third", {L"2"});
    list->SetSelected(list->Items[2]);
    list->Items[0]->SetFocused(true);
    list->Reorder({1, 2, 0});
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"after", L"third", L"before"}));
    EXPECT_EQ(key(0, slot), 1);
    EXPECT_EQ(key(2, slot), 3);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED)), 2);

    list->SetKeyMaker(0, nullptr);
    EXPECT_EQ(list->KeySlot(0), -1);
}

TEST_F(ListViewTest, HeaderClickReportsTheColumn) {
    std::vector<int> clicked;
    list->OnColumnClick = [&](ui::TObject*, int column) { clicked.push_back(column); };
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    ASSERT_TRUE(header);
    RECT r{};
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
    gui::Drain();
    EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST_F(ListViewTest, TypingJumpsToTheRowThatStartsWithTheText) {
    for (const wchar_t* name : {L"alpha.txt", L"beta.txt", L"Gamma.txt", L"delta.txt"}) AddRow(name);
    list->SetFocus();
    Send(WM_CHAR, L'g', 1);
    gui::Drain();
    EXPECT_EQ(SelectedRow(), 2);
}

} // namespace
