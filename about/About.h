#pragma once
// The About dialog: title, description, version, credit and the maker's three links.
#include <functional>
#include <string>

#include "ui/Form.h"
#include "ui/Menu.h"
#include "ui/StdCtrls.h"

class TAboutBox : public ui::TForm {
public:
    TAboutBox();
    ~TAboutBox() override;

    // --- controls, as laid out ---
    ui::TPanel* TopPanel;
    ui::TImage* imgAppIcon;
    ui::TLabel *laAppTitle, *laDescription;
    ui::TBevel *Bevel2, *Bevel1;
    ui::TLabel *laVersionTitle, *laVersion, *laCopyright, *laEMailTitle, *laEMail, *laWebTitle, *laWeb, *laWeb2;
    ui::TButton* btnOK;
    ui::TPanel* Panel1;
    ui::TPopupMenu PopupMenu1;
    ui::TMenuItem* item_Copy;

    void FormCreate(ui::TObject* Sender);
    void FormMouseMove(ui::TObject* Sender, unsigned Shift, int X, int Y);
    void laEMailClick(ui::TObject* Sender);
    void laWebClick(ui::TObject* Sender);
    void laWeb2Click(ui::TObject* Sender);
    void item_CopyClick(ui::TObject* Sender);

    // Where the links go; tests take the addresses here instead of the shell.
    static std::function<void(const std::wstring& address)> OnOpenAddress;

private:
    void OpenAddress(const std::wstring& address);
    ui::TFont FFont{L"MS Sans Serif", -11};
};

// Builds the dialog with its texts, shows it modally and destroys it.
void ShowAboutBox();

// The "FileVersion" of a file's version information, when its string table 040904E4 holds
// "ProductName", "LegalCopyright", "ProductVersion" and "FileVersion"; else an empty text.
std::wstring FileVersionText(const std::wstring& path);
