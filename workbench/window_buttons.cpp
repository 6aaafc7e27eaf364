// The close, clear and donate buttons and the donate page's link.
#include "workbench/window_buttons.h"

#include <string>

#include "platform/platform.h"
#include "workbench/match_run.h"
#include "workbench/replace_page.h"
#include "workbench/workbench_state.h"

namespace workbench {

const char kLinkLabelText[] = "vintrel-grep";
const char kProjectPageUrl[] = "https://github.com/vintrel/vintrel";

namespace {

constexpr uint32_t kPressedColour = 0xFFC04851;
constexpr uint32_t kHoverColour = 0xFFED5A65;
constexpr uint32_t kRestColour = 0xFE000000;
constexpr uint32_t kDonateHoverColour = 0xFF16649E;
constexpr uint32_t kDonateRestColour = 0xFF383838;

const char kDonateRestTitle[] = "···";
const char kDonateHoverTitle[] = "打赏";
const char kDonateBackTitle[] = "返回";

void SetTextColour(SkinHandle button, uint32_t colour) {
  SetProperty(button, SKIN_PROP_TEXT_COLOUR, static_cast<intptr_t>(colour));
}

// Flag 1 is the pointer entering; any other value restores the rest colour.
void SetHoverColour(SkinHandle button, int flag) {
  SetTextColour(button, flag == 1 ? kHoverColour : kRestColour);
}

std::string DonateTitle() { return GetTextProperty(controls.donateButton, SKIN_PROP_TITLE); }

}  // namespace

void OnCloseClicked() {
  // The box may hold a last keystroke whose change event still waits behind the click.
  OnSubjectBoxChanged();
  // Runs after the pending subject edit has been handled, so it is saved before the window goes.
  skin->Control_Destroy(controls.mainWindow);
}

void OnClosePressed() { SetTextColour(controls.closeButton, kPressedColour); }

void OnCloseHover(int flag) { SetHoverColour(controls.closeButton, flag); }

// The box's change handling saves the empty pattern and hides this button.
void OnClearClicked() { SetTextProperty(controls.patternBox, SKIN_PROP_EDIT_TEXT, ""); }

void OnClearPressed() { SetTextColour(controls.clearButton, kPressedColour); }

void OnClearHover(int flag) { SetHoverColour(controls.clearButton, flag); }

void OnDonateClicked() {
  // Either branch leaves the replace page, so its button must read "替换" again.
  NoteReplacePageLeft();
  // The title tells which page is showing. Entering the button sets the hover title unless it
  // reads "返回", so a click on the hover title opens the donate page. Otherwise the click goes back
  // to the work page and restores the hover title, since the pointer is still over the button.
  if (DonateTitle() == kDonateHoverTitle) {
    SetProperty(controls.tabs, SKIN_PROP_CURRENT, kDonatePage);
    SetTextProperty(controls.donateButton, SKIN_PROP_TITLE, kDonateBackTitle);
  } else {
    SetProperty(controls.tabs, SKIN_PROP_CURRENT, kWorkPage);
    SetTextProperty(controls.donateButton, SKIN_PROP_TITLE, kDonateHoverTitle);
  }
}

void OnDonateHover(int flag) {
  if (flag == 1) {
    // While the donate page is showing, the back title stays and only the colour follows the
    // pointer.
    if (DonateTitle() != kDonateBackTitle) SetTextProperty(controls.donateButton, SKIN_PROP_TITLE, kDonateHoverTitle);
    SetTextColour(controls.donateButton, kDonateHoverColour);
  } else {
    SetTextColour(controls.donateButton, kDonateRestColour);
    if (DonateTitle() != kDonateBackTitle) SetTextProperty(controls.donateButton, SKIN_PROP_TITLE, kDonateRestTitle);
  }
}

void OnLinkClicked() { platform::OpenWebPage(kProjectPageUrl); }

void FillDonatePage() {
  skin->Picture_SetImage(controls.donatePicture, kDonatePicturePng, kDonatePicturePngSize);
  SetTextProperty(controls.linkLabel, SKIN_PROP_TITLE, kLinkLabelText);
}

}  // namespace workbench
