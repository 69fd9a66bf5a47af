#pragma once
// The main window of Tamro.
#include "ui/Form.h"

class TMainForm : public ui::TForm {
public:
    TMainForm();
    ~TMainForm() override;

    void FormCreate(ui::TObject* Sender);
    void FormDestroy(ui::TObject* Sender);
};

extern TMainForm* MainForm;
