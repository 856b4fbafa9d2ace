// The application object and the main form over the headless window system.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Form.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/app/SdlDisplay.h"
#include "platform/vcl/Exception.h"

using namespace app;

namespace {

// WM_USER is 1024, so this message shows up as 1224 in the filter's log.
constexpr uint32_t WM_RESUMEGAME = WM_USER + 200;

// Tests put input into the backend, let the application pump its queue, and then compare what the
// handlers recorded or what the backend's window state holds. Nothing is delivered until
// ProcessMessages, HandleMessage or Run is called.
class AppTest : public ::testing::Test {
protected:
  void SetUp() override {
    Backend = std::make_shared<THeadlessBackend>();
    App = std::make_unique<TApplication>(Backend);
    Form = App->CreateForm<TForm>();
  }
  // Shared with the application, so a test can still look at the window state after the form is
  // destroyed.
  std::shared_ptr<THeadlessBackend> Backend;
  std::unique_ptr<TApplication> App;
  // Owned by the application. Once Run has ended the form is gone, and this pointer must not be
  // used.
  TForm* Form = nullptr;
  std::vector<std::string> Log;
};

TEST_F(AppTest, PostedMessagesPassTheFilterInPostingOrderAfterTheirPoster) {
  // Handled is left alone, so each message goes on to its target after the filter has seen it.
  App->OnMessage = [&](TMessage& M, bool&) {
    Log.push_back("filter " + std::to_string(M.Msg));
    // A message posted while one is handled waits for the handler to return.
    if (M.Msg == WM_ACTIVATEAPP) {
      // Goes to the end of the queue, behind the mouse move and WM_USER + 1 that are already
      // waiting, which is why 1224 is logged last.
      App->PostMessage(App->Handle(), WM_RESUMEGAME, 0, 0);
      Log.push_back("posted resume");
    }
  };
  Form->OnMouseMove = [&](TObject*, TShiftState, int32_t X, int32_t) { Log.push_back("move " + std::to_string(X)); };
  App->PostMessage(Form->Handle(), WM_ACTIVATEAPP, 1, 0);
  Backend->MouseMove(7, 0);
  App->PostMessage(App->Handle(), WM_USER + 1, 0, 0);
  App->ProcessMessages();
  // 28 is WM_ACTIVATEAPP and 512 is WM_MOUSEMOVE. The filter's entry for 512 stands before "move
  // 7", so the filter runs ahead of the form's handler.
  EXPECT_EQ(Log, (std::vector<std::string>{"filter 28", "posted resume", "filter 512", "move 7", "filter 1025",
                                           "filter 1224"}));
  EXPECT_EQ(App->PendingMessages(), 0u);
}

TEST_F(AppTest, FilterCanSwallowAMessageAndNeverSeesTheSystemsOwnMessages) {
  std::vector<uint32_t> Seen;
  App->OnMessage = [&](TMessage& M, bool& Handled) {
    Seen.push_back(M.Msg);
    // Only the X key is swallowed: it appears in Seen but never reaches OnKeyDown. WParam carries
    // the key code.
    Handled = M.Msg == WM_KEYDOWN && M.WParam == 'X';
  };
  std::vector<uint16_t> Keys;
  Form->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) { Keys.push_back(Key); };
  Backend->KeyDown('X');
  Backend->KeyDown('Y');
  Backend->Focus(true);  // the system's activation goes straight to the application
  Backend->MoveWindow(10, 20);
  App->ProcessMessages();
  // Focus and the window move are missing here, yet both took effect: the application is active
  // and the form's Left is 10.
  EXPECT_EQ(Seen, (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYDOWN}));
  EXPECT_EQ(Keys, (std::vector<uint16_t>{'Y'}));
  EXPECT_TRUE(App->Active());
  EXPECT_EQ(Form->Left(), 10);
}

TEST_F(AppTest, IdleRunsOnlyWhenNoMessageWaitsAndAgainWhileNotDone) {
  int Passes = 0;
  App->OnIdle = [&](TObject*, bool& Done) {
    ++Passes;
    Log.push_back("idle");
    if (Passes == 2) App->PostMessage(App->Handle(), WM_USER, 0, 0);
    // The fourth pass reports done. Until then each call that finds the queue empty runs the idle
    // handler again.
    Done = Passes >= 4;
  };
  App->OnMessage = [&](TMessage&, bool&) { Log.push_back("msg"); };
  App->PostMessage(App->Handle(), WM_USER, 0, 0);
  // Each call does one thing, a message or an idle pass. Call 1 takes the message, calls 2 and 3
  // idle, call 4 takes the message posted in pass 2, and calls 5 and 6 idle.
  for (int I = 0; I < 6; ++I) App->HandleMessage();
  EXPECT_EQ(Log, (std::vector<std::string>{"msg", "idle", "idle", "msg", "idle", "idle"}));
  App->OnIdle = nullptr;
  // With no idle handler there is no work left, so Idle reports done.
  EXPECT_TRUE(App->Idle());
}

TEST_F(AppTest, FormActivationHappensOnceAfterTheFirstShow) {
  int FormActivations = 0, AppActivations = 0, AppDeactivations = 0;
  Form->OnActivate = [&](TObject*) { ++FormActivations; };
  App->OnActivate = [&](TObject*) { ++AppActivations; };
  App->OnDeactivate = [&](TObject*) { ++AppDeactivations; };
  App->ProcessMessages();
  EXPECT_EQ(FormActivations, 0);  // not before it is shown
  Form->Show();
  EXPECT_EQ(FormActivations, 0);  // raised from the loop, after Show returns
  App->ProcessMessages();
  EXPECT_EQ(FormActivations, 1);
  // The window system's focus arriving late, another application, a display switch, an error box.
  Backend->Focus(true);
  // Losing the focus counts as one deactivation and regaining it as one activation of the
  // application. The late focus before this adds nothing, because the first show has already
  // activated it.
  Backend->Focus(false);
  Backend->Focus(true);
  App->ProcessMessages();
  Form->Hide();
  Form->Show();
  // The error box must count neither as a deactivation nor as a return.
  App->ShowErrorBox("x");
  App->ProcessMessages();
  EXPECT_EQ(FormActivations, 1);
  EXPECT_EQ(AppActivations, 3);    // first show, return from another application, show after hide
  EXPECT_EQ(AppDeactivations, 2);  // another application, hide
}

TEST_F(AppTest, ErrorsInHandlersReachTheExceptionHandlerOrTheErrorBox) {
  Form->OnKeyPress = [](TObject*, char&) { throw vcl::Exception("Cannot load file (wrong file name)"); };
  App->OnIdle = [](TObject*, bool&) { throw std::runtime_error("idle failed"); };
  std::vector<std::string> Caught;
  App->OnException = [&](TObject* Sender, const std::exception& E) {
    EXPECT_EQ(Sender, App.get());
    Caught.push_back(E.what());
  };
  Backend->Text("a");
  // The first call delivers the key press made from the text; the second finds the queue empty and
  // runs the idle handler. Each error is caught inside its own call, so the loop goes on.
  App->HandleMessage();
  App->HandleMessage();
  EXPECT_EQ(Caught, (std::vector<std::string>{"Cannot load file (wrong file name)", "idle failed"}));
  EXPECT_TRUE(Backend->MessageBoxes.empty());
  // Without a handler, and with one that fails itself, the error box shows the text.
  App->OnException = [](TObject*, const std::exception&) { throw std::runtime_error("handler failed"); };
  // Idle fails, and then the exception handler fails too. The box shows the handler's error,
  // "handler failed", not the one it was given.
  App->HandleMessage();
  App->OnException = nullptr;
  App->HandleMessage();
  ASSERT_EQ(Backend->MessageBoxes.size(), 2u);
  EXPECT_EQ(Backend->MessageBoxes[0].Title, "Error");
  EXPECT_EQ(Backend->MessageBoxes[0].Text, "handler failed");
  EXPECT_EQ(Backend->MessageBoxes[1].Text, "idle failed");
}

TEST(AppCreate, AnErrorInTheCreationHandlerIsShownAndTheFormStays) {
  struct TFailingForm : TForm {
    // OnCreate is set in the constructor because CreateForm runs it before returning; setting it
    // on the returned form would be too late.
    TFailingForm() {
      OnCreate = [](TObject*) { throw vcl::Exception("Cannot open FileFolder"); };
    }
  };
  auto Backend = std::make_shared<THeadlessBackend>();
  TApplication App(Backend);
  TFailingForm* F = App.CreateForm<TFailingForm>();
  EXPECT_EQ(App.MainForm(), F);
  EXPECT_TRUE(Backend->WindowExists);
  ASSERT_EQ(Backend->MessageBoxes.size(), 1u);
  EXPECT_EQ(Backend->MessageBoxes[0].Text, "Cannot open FileFolder");
}

TEST_F(AppTest, RunShowsTheFormAndCloseEndsItWithOneDestroy) {
  int Destroyed = 0, Passes = 0;
  Form->OnDestroy = [&](TObject*) { ++Destroyed; };
  App->OnIdle = [&](TObject*, bool& Done) {
    // Keeps the loop running idle passes without any message, so the count can reach the pass that
    // asks for the close.
    Done = false;
    EXPECT_TRUE(Backend->Window.Visible);
    if (++Passes == 3) Backend->CloseRequest();
  };
  // The test never calls Show; Run does that itself. A close request in pass 3 must end the loop
  // before a fourth pass.
  App->Run();
  EXPECT_EQ(Passes, 3);
  EXPECT_EQ(Destroyed, 1);
  // The form is already destroyed here, so only the application and the backend are asked.
  EXPECT_EQ(App->MainForm(), nullptr);
  EXPECT_FALSE(Backend->WindowExists);
  EXPECT_TRUE(App->Terminated());
}

TEST_F(AppTest, LeftButtonMessageCarriesThePointAndCanReplaceTheMouseDown) {
  std::vector<std::string> Events;
  Form->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
    Events.push_back("down " + std::to_string(static_cast<int>(B)) + " " + std::to_string(S) + " " +
                     std::to_string(X) + "," + std::to_string(Y));
  };
  Form->OnMouseUp = [&](TObject*, TMouseButton B, TShiftState, int32_t, int32_t) {
    Events.push_back("up " + std::to_string(static_cast<int>(B)));
  };
  // A negative coordinate has to keep its sign on its way through the message.
  Backend->MouseDown(TMouseButton::mbLeft, -3, 700);
  Backend->MouseUp(TMouseButton::mbLeft, -3, 700);
  Backend->MouseDown(TMouseButton::mbRight, 5, 6, ssShift);
  Backend->MouseDown(TMouseButton::mbMiddle, 1, 2, ssCtrl | ssAlt);
  App->ProcessMessages();
  // The second number is the shift state with the held buttons added: left 8, right 16, middle 32.
  // The right button is still down when the middle one is pressed, so that state is 2 + 4 + 16 +
  // 32 = 54.
  EXPECT_EQ(Events, (std::vector<std::string>{"down 0 8 -3,700", "up 0", "down 1 17 5,6", "down 2 54 1,2"}));

  int64_t LParam = -1;
  Form->OnWMLButtonDown = [&](TMessage& M) { LParam = M.LParam; };
  Events.clear();
  Backend->MouseUp(TMouseButton::mbRight, 0, 0);
  Backend->MouseUp(TMouseButton::mbMiddle, 0, 0);
  Backend->MouseDown(TMouseButton::mbLeft, 300, 200);
  App->ProcessMessages();
  // X lies in the low 16 bits and Y above them: 300 + 200 * 65536 = 13107500.
  EXPECT_EQ(LParam, 300 | (200 << 16));
  // The left press is missing because the message handler takes the place of OnMouseDown. The two
  // releases end the presses from the first half.
  EXPECT_EQ(Events, (std::vector<std::string>{"up 1", "up 2"}));
}

TEST_F(AppTest, WheelGivesPlus120PerNotchAwayFromTheUser) {
  std::vector<int32_t> Deltas;
  TShiftState LastShift = 0;
  Form->OnMouseWheel = [&](TObject*, TShiftState S, int32_t D, TPoint, bool&) {
    Deltas.push_back(D);
    LastShift = S;
  };
  Backend->Wheel(1, 0, 0);
  // Two notches in one step arrive as a single event of -240, not as two of -120.
  Backend->Wheel(-2, 0, 0);
  Backend->Wheel(-1, 0, 0, ssShift);
  App->ProcessMessages();
  EXPECT_EQ(Deltas, (std::vector<int32_t>{120, -240, -120}));
  EXPECT_EQ(LastShift, ssShift);
}

TEST_F(AppTest, KeysCarryTheirCodeAndModifiersAndTextBecomesLatin1KeyPresses) {
  std::vector<std::string> Events;
  Form->OnKeyDown = [&](TObject*, uint16_t& K, TShiftState S) {
    Events.push_back("down " + std::to_string(K) + " " + std::to_string(S));
  };
  Form->OnKeyUp = [&](TObject*, uint16_t& K, TShiftState S) {
    Events.push_back("up " + std::to_string(K) + " " + std::to_string(S));
  };
  // Plain char may be signed, and 233 would then print as -23, hence the cast.
  Form->OnKeyPress = [&](TObject*, char& C) { Events.push_back("press " + std::to_string(static_cast<uint8_t>(C))); };
  Backend->KeyDown(VK_RETURN, ssAlt | ssShift);
  Backend->KeyDown(VK_F5, ssCtrl);
  Backend->KeyUp(VK_SHIFT);
  // C3 A9 is U+00E9, which gives the single byte 233. The euro sign is U+20AC, above 255, so it
  // gives no key press.
  Backend->Text("a\xC3\xA9\xE2\x82\xAC");  // a, e acute, euro sign (not Latin-1)
  App->ProcessMessages();
  EXPECT_EQ(Events,
            (std::vector<std::string>{"down 13 3", "down 116 4", "up 16 0", "press 97", "press 233"}));
}

TEST_F(AppTest, PropertiesReachTheWindowSystem) {
  Form->SetCaption("Morvadine");
  Form->SetBorderStyle(TFormBorderStyle::bsNone);
  Form->SetFormStyle(TFormStyle::fsStayOnTop);
  Form->SetCursor(TCursor::crNone);
  Form->SetBounds(40, 50, 640, 0);  // a window keeps at least one pixel
  Form->SetClientWidth(600);
  Form->SetWindowRgn({{0, 0, 10}});
  const TWindowState& W = Backend->Window;
  EXPECT_EQ(W.Caption, "Morvadine");
  EXPECT_FALSE(W.Bordered);
  EXPECT_TRUE(W.StayOnTop);
  EXPECT_FALSE(W.CursorVisible);
  EXPECT_EQ(W.Left, 40);
  EXPECT_EQ(W.Top, 50);
  EXPECT_EQ(W.Width, 600);
  EXPECT_EQ(W.Height, 1);
  ASSERT_EQ(W.Region.size(), 1u);
  // The client area starts at the window's corner here, so the point is simply added: 40 + 1 and
  // 50 + 2.
  EXPECT_EQ(Form->ClientToScreen(TPoint{1, 2}).X, 41);
  EXPECT_EQ(Form->ClientToScreen(TPoint{1, 2}).Y, 52);
  EXPECT_EQ(Form->ClientRect().Right, 600);
}

TEST_F(AppTest, CaptionDragMovesTheWindowAndSwallowsItsPressAndRelease) {
  std::vector<std::pair<int32_t, int32_t>> Moves;
  Form->OnWMMove = [&](TMessage&) { Moves.push_back({Form->Left(), Form->Top()}); };
  int Downs = 0, Ups = 0;
  Form->OnWMLButtonDown = [&](TMessage& M) {
    ++Downs;
    // Passes the press on as one on the caption, which starts a window drag while the left button
    // is held.
    Form->Perform(WM_NCLBUTTONDOWN, HTCAPTION, M.LParam);
  };
  Form->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++Ups; };
  Form->SetBounds(100, 100, 50, 50);
  App->ProcessMessages();
  // SetBounds sends a move of its own. It is delivered and dropped first, so Moves holds only what
  // the drag does.
  Moves.clear();
  // Without the button held nothing is dragged.
  Form->Perform(WM_NCLBUTTONDOWN, HTCAPTION, 0);
  EXPECT_EQ(Backend->DragsBegun, 0);
  Backend->MouseDown(TMouseButton::mbLeft, 10, 10);
  App->ProcessMessages();
  EXPECT_EQ(Backend->DragsBegun, 1);
  Backend->MouseMove(30, 15);  // 20 right, 5 down
  // The window has followed the pointer, so relative to its corner the pointer is still at 10,10.
  // The drag uses up this release, and OnMouseUp does not see it.
  Backend->MouseUp(TMouseButton::mbLeft, 10, 10);
  App->ProcessMessages();
  EXPECT_EQ(Moves, (std::vector<std::pair<int32_t, int32_t>>{{120, 105}}));
  EXPECT_EQ(Downs, 1);
  EXPECT_EQ(Ups, 0);
  EXPECT_FALSE(Backend->Dragging);
}

TEST(AppGlobal, TheSdlPresenterNeedsTheSdlWindowSystem) {
  EXPECT_EQ(CreateSdlDisplay(std::make_shared<THeadlessBackend>()), nullptr);
}

TEST(AppGlobal, PostMessageNeedsAnApplication) {
  EXPECT_FALSE(PostMessage(nullptr, WM_USER, 0, 0));
  auto Backend = std::make_shared<THeadlessBackend>();
  {
    TApplication App(Backend);
    EXPECT_EQ(Application, &App);
    // The message is never handled; destroying the application with one still waiting must work
    // and must clear the global pointer.
    EXPECT_TRUE(PostMessage(App.Handle(), WM_USER, 0, 0));
    EXPECT_EQ(App.PendingMessages(), 1u);
  }
  EXPECT_EQ(Application, nullptr);
}

} // namespace
