// The application object and the main form's life: title, loop, error box.
#include "GuiTest.h"

#include <memory>
#include <stdexcept>

namespace {

using gui::MainFormTest;

TEST_F(MainFormTest, OpensWithTheApplicationTitleAndTheLoopEndsWhenClosed) {
    EXPECT_EQ(gui::WindowText(form->Handle()), L"Tamro");
    // The handle is copied now because the form is gone once Run returns; the checks after the
    // loop must use h and not touch form.
    HWND h = form->Handle();
    bool destroyed = false;
    form->OnDestroy = [&](ui::TObject*) { destroyed = IsWindow(h) != 0; };

    // Posted, not sent: the message waits in the queue until Run fetches it, so the close happens
    // inside the loop.
    PostMessageW(h, WM_CLOSE, 0, 0);
    ui::Application->Run();  // returns only because the form closed

    EXPECT_TRUE(destroyed) << "OnDestroy runs while the window still exists";
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(ui::Application->MainForm(), nullptr);
}

TEST_F(MainFormTest, ExceptionFromAHandlerReachesTheErrorBoxAndTheProgramGoesOn) {
    auto* button = form->Make<ui::TButton>();
    int clicks = 0;
    button->OnClick = [&](ui::TObject*) {
        ++clicks;
        throw ui::Exception(L"Не удалось записать файл");
    };
    // BM_CLICK is sent, so the handler has run and its exception has been dealt with before the
    // next line counts the boxes.
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].title, L"Tamro");
    EXPECT_EQ(errors.shown[0].text, L"Не удалось записать файл.");

    // A message that already ends in a full stop gets none added; other exceptions too.
    button->OnClick = [&](ui::TObject*) {
        ++clicks;
        throw std::runtime_error("Disk full.");
    };
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
    ASSERT_EQ(errors.shown.size(), 2u);
    EXPECT_EQ(errors.shown[1].text, L"Disk full.");

    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(IsWindow(form->Handle()));
    errors.shown.clear();
}

TEST_F(MainFormTest, MenuCommandsReachTheirItemsAndAlignedChildrenFillTheForm) {
    // The local form hides the fixture's member of the same name: everything below acts on this
    // empty window, where only the four panels made here compete for space.
    auto bare = std::make_unique<ui::TForm>(600, 400);
    ui::TForm* form = bare.get();
    ui::TMainMenu menu;
    int clicked = 0, opened = 0;
    ui::TMenuItem* file = menu.Add(L"&Файл", [&](ui::TObject*) { ++opened; });
    ui::TMenuItem* close = file->Add(L"&Закрыть", [&](ui::TObject*) { ++clicked; });
    form->SetMenu(&menu);

    // No menu opens on screen. The message carries only the popup's handle, from which the form
    // must find the item whose handler counts in opened.
    SendMessageW(form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->SubMenu()), 0);
    SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(close->Command(), 0), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(clicked, 1);

    auto* top = form->Make<ui::TPanel>();
    top->SetHeight(30);
    top->SetAlign(ui::TAlign::alTop);
    auto* bottom = form->Make<ui::TPanel>();
    bottom->SetHeight(20);
    bottom->SetAlign(ui::TAlign::alBottom);
    auto* client = form->Make<ui::TPanel>();
    client->SetAlign(ui::TAlign::alClient);
    auto* right = form->Make<ui::TPanel>();
    right->SetWidth(79);
    right->SetAlign(ui::TAlign::alRight);
    // 600 by 400 is the outer size, frame and menu bar included, so the expected edges are taken
    // from the client rectangle.
    SetWindowPos(form->Handle(), nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);

    RECT rc;
    GetClientRect(form->Handle(), &rc);
    auto r = [](ui::TControl* c) { return c->BoundsRect(); };
    EXPECT_EQ(r(top).top, 0);
    EXPECT_EQ(r(top).right, rc.right);
    EXPECT_EQ(r(bottom).bottom, rc.bottom);
    // Top and bottom span the full width, and the right panel gets the height between them: in a
    // client area 340 high it would run from 30 to 320.
    EXPECT_EQ(r(right).left, rc.right - 79);
    EXPECT_EQ(r(right).top, 30);
    EXPECT_EQ(r(right).bottom, rc.bottom - 20);
    // Client takes what is left, although it was made before the right panel.
    EXPECT_EQ(r(client).left, 0);
    EXPECT_EQ(r(client).right, rc.right - 79);
    EXPECT_EQ(r(client).top, 30);
    EXPECT_EQ(r(client).bottom, rc.bottom - 20);

    // Locals die in reverse order, menu before bare, so the form must let go of the menu while
    // both still exist.
    form->RemoveMenu(&menu);
}

} // namespace
