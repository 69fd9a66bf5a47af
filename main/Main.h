#pragma once
// The main window of Tamro: the file list, the parameters, the settings page, menus, toolbar
// and status line.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "change/RunJournal.h"
#include "rtl/IniFiles.h"
#include "ui/ComCtrls.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/Menu.h"
#include "ui/StdCtrls.h"
#include "search/VelFind.h"

struct TFileRow;

class TMainForm : public ui::TForm {
public:
    TMainForm();
    ~TMainForm() override;

    // --- controls, as laid out ---
    ui::TBevel* Bevel1;
    ui::TPanel* paButtons;
    ui::TButton* btnStartStop;
    ui::TAnimate* Animate1;
    ui::TStatusBar* StatusBar1;
    ui::TPanel* Panel2;
    ui::TPageControl* pcTamro;
    ui::TTabSheet* tsFiles;
    ui::TToolBar* ToolBar1;
    ui::TToolButton *btnAddFiles, *btnAddDir, *btnSep1, *btnRemoveFile, *btnRemoveDir, *ToolButton4, *btnDelete,
        *ToolButton1, *btnIcons, *btnSmallIcons, *btnList, *btnDetails;
    ui::TListView* lvFiles;
    ui::TStatusBarPro* SB;
    ui::TProgressBar* PB;
    ui::TTabSheet* tsParameters;
    ui::TPanel *Panel3, *Panel4, *Panel1, *Panel5;
    ui::TGroupBox* gbDateTime;
    ui::TRadioButton *rbSetSelectedDate, *rbSetNewestDate, *rbSetOldestDate, *rbDonNotChangeDate;
    ui::TDateTimePicker *dtpDate, *dtpTime;
    ui::TButton* btnToday;
    ui::TGroupBox* gbAttr;
    ui::TRadioButton *rbSetAttr, *rbNotChangeAttr;
    ui::TCheckBox *cbReadOnly, *cbHidden, *cbArchive, *cbSystem;
    ui::TTabSheet* tsSettings;
    ui::TCheckBox* cbSortWithFolderName;

    // --- components ---
    ui::TOpenDialog OpenDlg;
    ui::TImageList ilNormal{16, 16};
    ui::TMainMenu MainMenu1;
    ui::TMenuItem *FileMenu, *item_Delete, *N2, *item_Close;
    ui::TMenuItem *EditMenu, *item_AddFile, *item_AddFolder, *N1, *item_RemoveFile, *item_RemoveFolder, *N3,
        *item_ClearList;
    ui::TMenuItem *ViewMenu, *item_ViewIcons, *item_ViewSmallIcons, *item_ViewList, *item_ViewDetails, *item_VMSep0,
        *item_Arrange, *item_ByName, *item_ByType, *item_BySize, *item_ByCreated, *item_ByModified, *item_ByOpened,
        *item_ByAttr, *item_ByFolder;
    ui::TMenuItem *HelpMenu, *item_Contents, *N6, *item_About;
    ui::TPopupMenu PopupMenu1;
    ui::TMenuItem *pitem_AddFile, *pitem_AddFolder, *N4, *pitem_RemoveFile, *pitem_RemoveFolder, *N5,
        *pitem_ClearList;
    std::unique_ptr<TVelFind> VelFind1;

    // --- state ---
    bool FIdle = true;
    int FSortColumn = 0;
    bool FSortAscending = false;
    unsigned FClears = 0;  // times the list was cleared; a run ends when it changes
    std::unique_ptr<rtl::TCustomIniFile> FIniFile;  // the settings file, from start to exit
    // The settings file's path; when empty, the program's own path with ".ini".
    static std::wstring IniFileName;
    std::unique_ptr<change::TJournalWriter> FRunJournal;  // the active run's, so that it can be undone

    // --- start-up and shutdown ---
    void FormCreate(ui::TObject* Sender);
    void FormDestroy(ui::TObject* Sender);
    void ApplyTexts();
    void LoadSettings();
    void SaveSettings();
    void ShowHint(ui::TObject* Sender);
    void AttachSystemImages(ui::TListView* ListView);

    // --- commands ---
    void file_Close(ui::TObject* Sender);
    void item_ContentsClick(ui::TObject* Sender);
    void item_AboutClick(ui::TObject* Sender);
    void item_AddFileClick(ui::TObject* Sender);
    void item_AddFolderClick(ui::TObject* Sender);
    void item_RemoveFileClick(ui::TObject* Sender);
    void item_RemoveFolderClick(ui::TObject* Sender);
    void item_ClearListClick(ui::TObject* Sender);
    void item_DeleteClick(ui::TObject* Sender);
    void item_ViewIconsClick(ui::TObject* Sender);
    void item_ViewSmallIconsClick(ui::TObject* Sender);
    void item_ViewListClick(ui::TObject* Sender);
    void item_ViewDetailsClick(ui::TObject* Sender);
    void item_ByNameClick(ui::TObject* Sender);
    void item_ByTypeClick(ui::TObject* Sender);
    void item_BySizeClick(ui::TObject* Sender);
    void item_ByCreatedClick(ui::TObject* Sender);
    void item_ByModifiedClick(ui::TObject* Sender);
    void item_ByOpenedClick(ui::TObject* Sender);
    void item_ByAttrClick(ui::TObject* Sender);
    void item_ByFolderClick(ui::TObject* Sender);
    void FileMenuClick(ui::TObject* Sender);
    void EditMenuClick(ui::TObject* Sender);
    void ViewMenuClick(ui::TObject* Sender);
    void PopupMenu1Popup(ui::TObject* Sender);

    // --- the list ---
    void lvFilesChange(ui::TObject* Sender, ui::TListItem* Item, ui::TItemChange Change);
    void lvFilesColumnClick(ui::TObject* Sender, int Column);
    void lvFilesCompare(ui::TObject* Sender, ui::TListItem* Item1, ui::TListItem* Item2, int Data, int& Compare);
    void lvFilesDeletion(ui::TObject* Sender, ui::TListItem* Item);
    void WMDropFiles(HDROP Drop);
    void AddFileRow(const TFileRow& row);

    // Notes the rows removed while it lives. A command that holds rows across message processing
    // (the run, the shell's prompt) asks it before it touches one.
    class TRowWatch {
    public:
        explicit TRowWatch(TMainForm& form);
        ~TRowWatch();
        TRowWatch(const TRowWatch&) = delete;
        TRowWatch& operator=(const TRowWatch&) = delete;
        bool Gone(const ui::TListItem* row) const { return FGone.count(row) != 0; }

    private:
        friend class TMainForm;
        TMainForm& FForm;
        std::unordered_set<const ui::TListItem*> FGone;
    };

    // --- the folder search ---
    void VelFind1FileFound(ui::TObject* Sender, std::wstring Directory, rtl::TSearchRec FileInfo);
    void VelFind1Completed(ui::TObject* Sender);

    // --- the run and its parameters ---
    void btnStartStopClick(ui::TObject* Sender);
    std::uint32_t ChosenAttributes();
    void btnTodayClick(ui::TObject* Sender);
    void rbSetSelectedDateClick(ui::TObject* Sender);
    void rbSetNewestDateClick(ui::TObject* Sender);
    void rbSetOldestDateClick(ui::TObject* Sender);
    void rbDonNotChangeDateClick(ui::TObject* Sender);
    void rbSetAttrClick(ui::TObject* Sender);
    void rbNotChangeAttrClick(ui::TObject* Sender);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // A handler of this form as an event.
    ui::TNotifyEvent on(void (TMainForm::*handler)(ui::TObject*));
    void CreateControls();
    void CreateMenus();
    void CreateSearch();
    void LoadToolbarImages();
    void SetView(ui::TViewStyle style, ui::TMenuItem* item, ui::TToolButton* button);
    void WriteObjectCount();
    void ResetRun();
    std::vector<TRowWatch*> FRowWatches;
    // The rows keep the numbers that sorting by size and by date compares, made when a text is
    // set; made again when the year, which two-digit years are read by, has changed.
    void SetSortKeyMakers();
    int FSortKeyYear = 0;
    // Rows for these paths inside one update bracket, with the hourglass; the first error, if any.
    std::exception_ptr AddFileRows(const std::vector<std::wstring>& paths);
    // Freed after the window, with the object.
    ui::TFont FFormFont{L"MS Sans Serif", -11};
    std::unique_ptr<ui::TFont> FListFont;
};

extern TMainForm* MainForm;

// The long part of a hint: the text after the first "|", or the whole hint when it has none.
std::wstring GetLongHint(const std::wstring& hint);
