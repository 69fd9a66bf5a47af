// The file list's commands as a user gives them: sorting by header clicks and the Arrange items,
// removing rows and folders, and sending a file to the Recycle Bin through the shell's prompt.
#include "DialogDriver.h"
#include "GuiTest.h"
#include "TempDir.h"

#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>

#include "main/FileRows.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace {

using gui::DialogDriver;
using gui::MainFormTest;

// A row's texts: caption, size, type, created, modified, opened, attributes, folder.
struct Texts {
    Texts(std::wstring n, std::wstring s = L"", std::wstring t = L"", std::wstring c = L"", std::wstring m = L"",
          std::wstring o = L"", std::wstring a = L"", std::wstring f = L"")
        : name(n), size(s), type(t), created(c), modified(m), opened(o), attr(a), folder(f) {}
    std::wstring name, size, type, created, modified, opened, attr, folder;
};

class FileListTest : public MainFormTest {
protected:
    void Add(const Texts& t) {
        TFileRow row;
        row.Caption = t.name;
        row.SubItems = {t.size, t.type, t.created, t.modified, t.opened, t.attr, t.folder};
        form->AddFileRow(row);
    }
    HWND List() const { return form->lvFiles->Handle(); }
    // The captions as the control shows them.
    std::vector<std::wstring> Names() {
        form->lvFiles->Flush();
        std::vector<std::wstring> out;
        for (int i = 0, n = ListView_GetItemCount(List()); i < n; ++i) out.push_back(gui::ListText(List(), i, 0));
        return out;
    }
    std::wstring SelectedName() {
        int i = ListView_GetNextItem(List(), -1, LVNI_SELECTED);
        return i < 0 ? L"(none)" : gui::ListText(List(), i, 0);
    }
    void Select(int row) {
        form->lvFiles->SetSelected(form->lvFiles->Items[row]);
        gui::Drain();
    }
    // A click on the header of a column, as the mouse gives it.
    void ClickHeader(int column) {
        HWND header = ListView_GetHeader(List());
        RECT r{};
        ASSERT_TRUE(Header_GetItemRect(header, column, &r));
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(header, WM_LBUTTONUP, 0, at);
        gui::Drain();
    }
    void Choose(ui::TMenuItem* item) {
        SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(item->Command(), 0), 0);
        gui::Drain();
    }
    void Press(ui::TToolButton* button) {
        SendMessageW(GetParent(form->ToolBar1->Handle()), WM_COMMAND, MAKEWPARAM(button->Command(), BN_CLICKED),
                     reinterpret_cast<LPARAM>(form->ToolBar1->Handle()));
        gui::Drain();
    }
    std::wstring Count() { return gui::PanelText(form->SB->Handle(), 0); }
};

TEST_F(FileListTest, HeaderClicksAndArrangeItemsSortOnceFlippingOnTheSameColumn) {
    Add({L"b.txt", FileSizeText(1024), L"Текст"});
    Add({L"a.doc", FileSizeText(9), L"Документ"});
    Add({L"c.txt", FileSizeText(-1), L"Архив"});
    Add({L"Я.txt", FileSizeText(65536), L"Текст"});
    Select(1);

    ClickHeader(0);  // the first sort of a column is ascending, also for the name column
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.doc", L"b.txt", L"c.txt", L"Я.txt"}));
    EXPECT_EQ(SelectedName(), L"a.doc") << "the selection moves with its row";
    ClickHeader(1);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"c.txt", L"a.doc", L"b.txt", L"Я.txt"})) << "-1 first, then by number";
    ClickHeader(1);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Я.txt", L"b.txt", L"a.doc", L"c.txt"}));
    Choose(form->item_ByType);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"c.txt", L"a.doc", L"Я.txt", L"b.txt"})) << "equal types keep their order";
    Choose(form->item_BySize);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"c.txt", L"a.doc", L"b.txt", L"Я.txt"})) << "another column, then back: ascending";
    EXPECT_EQ(SelectedName(), L"a.doc");

    // A single sort, not a standing order: a row added afterwards goes to the end.
    Add({L"0.txt", FileSizeText(5), L"Текст"});
    EXPECT_EQ(Names().back(), L"0.txt");
    EXPECT_EQ(form->FSortColumn, 1);
    EXPECT_TRUE(form->FSortAscending);

    // Nothing or one row to sort: no change, no error.
    Choose(form->item_ClearList);
    ClickHeader(3);
    Add({L"only"});
    for (ui::TMenuItem* item : {form->item_ByName, form->item_ByCreated, form->item_ByFolder}) Choose(item);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"only"});
}

TEST_F(FileListTest, EveryColumnSortsAsTheCompareEventOrdersIt) {
    // Empty dates and sizes (equal to every row) among them, and two files of one day.
    const std::vector<Texts> rows = {
        {L"b.txt", FileSizeText(1024), L"Текст", L"02.01.2020  10:00", L"05.05.2021  09:00", L"03.03.2022", L"A", L"C:\\Data"},
        {L"README.txt", FileSizeText(9), L"Документ", L"01.01.2020  23:00", L"05.05.2021  08:00", L"", L"RA", L"C:\\"},
        {L"c.txt", L"-1", L"Текст", L"", L"", L"", L"", L"C:"},
        {L"Я.txt", FileSizeText(3000000000LL), L"Архив", L"01.01.1900  00:00", L"31.12.2099  00:00", L"01.01.2000", L"HA", L"D:\\x"},
        {L"Readme.TXT", L"", L"Текст", L"02.01.2020  09:00", L"04.05.2021  23:59", L"04.03.2022", L"A", L"c:\\data"},
    };
    auto refill = [&] {
        form->lvFiles->Items.Clear();
        for (const Texts& t : rows) Add(t);
    };
    const struct {
        ui::TMenuItem* item;
        int column;
    } columns[] = {{form->item_ByName, 0},    {form->item_BySize, 1},     {form->item_ByType, 2},
                   {form->item_ByCreated, 3}, {form->item_ByModified, 4}, {form->item_ByOpened, 5},
                   {form->item_ByAttr, 6},    {form->item_ByFolder, 7}};
    for (bool withFolder : {false, true}) {
        form->cbSortWithFolderName->SetChecked(withFolder);
        for (const auto& c : columns) {
            for (int pass = 0; pass < 2; ++pass) {  // ascending, then descending
                SCOPED_TRACE(testing::Message() << "column " << c.column << " pass " << pass << " folder " << withFolder);
                refill();
                Choose(c.item);
                EXPECT_EQ(form->FSortAscending, pass == 0);
                std::vector<std::wstring> byClick = Names();
                refill();
                form->lvFiles->Sort();  // through lvFilesCompare, row by row
                EXPECT_EQ(Names(), byClick);
            }
        }
    }

    // Plain expectations, ascending.
    form->cbSortWithFolderName->SetChecked(false);
    refill();
    Choose(form->item_ByName);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"b.txt", L"c.txt", L"README.txt", L"Readme.TXT", L"Я.txt"}))
        << "Latin case folded, Cyrillic after Latin";
    form->lvFiles->Items.Delete(1);  // c.txt, whose dates are empty
    Choose(form->item_ByModified);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Readme.TXT", L"b.txt", L"README.txt", L"Я.txt"}))
        << "one day whatever the time; 2099 after 2021 though far apart";
    // A text set later, as a run sets the dates it re-reads, sorts by its new value.
    form->lvFiles->Items[0]->SubItems[fsModified] = L"01.01.2030  00:00";
    Choose(form->item_ByModified);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Я.txt", L"Readme.TXT", L"b.txt", L"README.txt"}));
}

TEST_F(FileListTest, FolderOptionOrdersByFolderBackslashAndName) {
    Add({L"z", L"", L"", L"", L"", L"", L"", L"C:\\Data"});
    Add({L"a", L"", L"", L"", L"", L"", L"", L"C:\\Data\\Sub"});
    Add({L"b", L"", L"", L"", L"", L"", L"", L"C:\\"});
    Add({L"c", L"", L"", L"", L"", L"", L"", L"C:"});
    Choose(form->item_ByName);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a", L"b", L"c", L"z"})) << "folders interleaved by name";
    SendMessageW(form->cbSortWithFolderName->Handle(), BM_CLICK, 0, 0);
    Choose(form->item_BySize);
    Choose(form->item_ByName);
    // "C:\c" < "C:\Data\Sub\a" < "C:\Data\z" < "C:\\b": the root written with its backslash
    // gives two of them, and a backslash comes after every letter.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"c", L"a", L"z", L"b"}));
}

TEST_F(FileListTest, RemoveFileAndRemoveFolderTakeOnlyTheirRows) {
    // Nothing to act on: nothing happens.
    Press(form->btnRemoveFile);
    Press(form->btnRemoveDir);
    Press(form->btnDelete);
    for (const wchar_t* folder : {L"C:\\Data", L"C:\\Data\\Sub", L"c:\\data", L"D:\\Other", L"C:\\DATA"})
        Add({std::wstring(L"f") + std::to_wstring(Names().size()), L"", L"", L"", L"", L"", L"", folder});
    gui::Drain();
    Press(form->btnRemoveFile);
    Press(form->btnRemoveDir);
    EXPECT_EQ(Names().size(), 5u) << "no selection";

    // The folder of f2 holds 3 of the 5 rows, written in three ways; its subfolder stays.
    Select(2);
    Press(form->btnRemoveDir);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"f1", L"f3"}));
    EXPECT_EQ(Count(), L"Объектов: 2");
    EXPECT_EQ(ui::Screen->Cursor(), ui::crDefault);
    EXPECT_EQ(SelectedName(), L"(none)");

    Select(1);
    Choose(form->item_RemoveFile);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"f1"});
    EXPECT_EQ(Count(), L"Объектов: 1");

    // A drive root: rows made in the two ways are not removed together.
    Choose(form->item_ClearList);
    Add({L"dialog1.txt", L"", L"", L"", L"", L"", L"", L"C:\\"});
    Add({L"search.txt", L"", L"", L"", L"", L"", L"", L"C:"});
    Add({L"dialog2.txt", L"", L"", L"", L"", L"", L"", L"C:\\"});
    Select(1);
    Choose(form->pitem_RemoveFolder);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"dialog1.txt", L"dialog2.txt"}));
    Select(0);
    Choose(form->item_RemoveFolder);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(Count(), L"Объектов: 0");
}

class DeleteTest : public FileListTest {
protected:
    void SetUp() override {
        FileListTest::SetUp();
        // The shell's prompt is owned by the window: it must be there to be answered.
        ShowWindow(form->Handle(), SW_SHOWNA);
        gui::Drain();
    }
    // Presses the toolbar's delete button and answers the shell's prompt.
    int DeleteAnswering(int answer) {
        DialogDriver driver({DialogDriver::Press(answer)});
        Press(form->btnDelete);
        return driver.DialogsSeen();
    }
    gui::TempDir dir;
};

// Whether the shell's Recycle Bin holds an item of this name.
bool InRecycleBin(const std::wstring& name) {
    bool found = false;
    IShellFolder* desktop = nullptr;
    PIDLIST_ABSOLUTE bin = nullptr;
    IShellFolder* folder = nullptr;
    IEnumIDList* items = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&desktop)) &&
        SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &bin)) &&
        SUCCEEDED(desktop->BindToObject(bin, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))) &&
        folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items) == S_OK) {
        PITEMID_CHILD child = nullptr;
        while (!found && items->Next(1, &child, nullptr) == S_OK) {
            STRRET text{};
            wchar_t shown[MAX_PATH] = {};
            if (SUCCEEDED(folder->GetDisplayNameOf(child, SHGDN_NORMAL, &text)) &&
                SUCCEEDED(StrRetToBufW(&text, child, shown, MAX_PATH)))
                found = name == shown;
            CoTaskMemFree(child);
        }
    }
    if (items) items->Release();
    if (folder) folder->Release();
    if (bin) CoTaskMemFree(bin);
    if (desktop) desktop->Release();
    return found;
}

TEST_F(DeleteTest, RecycleBinTakesTheSelectedFileOnlyWhenTheUserSaysYes) {
    // A name of this run alone (the time now), so that the bin cannot hold it already.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const std::wstring run = std::to_wstring((ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    const std::wstring name = L"a;b " + run + L".txt";
    std::wstring both = dir.File(name), a = dir.File(L"a"), b = dir.File(L"b " + run + L".txt");
    for (const std::wstring& path : {a, both, b}) form->AddFileRow(MakeFileRow(path));
    Select(1);

    EXPECT_EQ(DeleteAnswering(IDNO), 1);
    EXPECT_TRUE(rtl::FileExists(both));
    EXPECT_FALSE(InRecycleBin(name));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a", name, rtl::ExtractFileName(b)}));

    EXPECT_EQ(DeleteAnswering(IDYES), 1);
    EXPECT_FALSE(rtl::FileExists(both));
    EXPECT_TRUE(rtl::FileExists(a)) << "the name is one path, not two";
    EXPECT_TRUE(rtl::FileExists(b));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a", rtl::ExtractFileName(b)}));
    EXPECT_EQ(Count(), L"Объектов: 2");
    EXPECT_TRUE(InRecycleBin(name)) << "moved to the Recycle Bin, not deleted for good";

    // A file already gone: the shell answers in its own words (under Wine it asks first, once as
    // for a folder and once as for a file, and then fails); the row stays.
    DeleteFileW(b.c_str());
    Select(1);
    auto agree = [](HWND d) { return DialogDriver::Press(IDOK)(d) || DialogDriver::Press(IDYES)(d); };
    DialogDriver driver({agree, agree});
    Press(form->btnDelete);
    EXPECT_GE(driver.DialogsSeen(), 1);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a", rtl::ExtractFileName(b)}));
}

TEST_F(DeleteTest, ARowWithoutANameNeverReachesTheShell) {
    // A dropped drive root: its path would be the drive itself.
    form->AddFileRow(MakeFileRow(L"C:\\"));
    Select(0);
    EXPECT_EQ(DeleteAnswering(IDNO), 0);
    EXPECT_EQ(Names().size(), 1u);
}

} // namespace
