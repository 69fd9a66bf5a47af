#include "main/Main.h"

#include "ui/Application.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm() : ui::TForm(527, 381) {
    OnCreate = [this](ui::TObject* s) { FormCreate(s); };
    OnDestroy = [this](ui::TObject* s) { FormDestroy(s); };
    ui::Application->Guard([&] { ui::Fire(OnCreate, this); });
}

TMainForm::~TMainForm() {
    // OnDestroy must run while this object is still whole.
    Release();
}

void TMainForm::FormCreate(ui::TObject*) {
    SetCaption(ui::Application->Title());
}

void TMainForm::FormDestroy(ui::TObject*) {}
