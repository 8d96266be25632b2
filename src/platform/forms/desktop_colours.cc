#include "platform/forms/desktop_colours.h"

namespace qb::forms {
namespace {

// Grey menus and title bars, as a plain text-mode desktop looks before a program colours it.
constexpr std::array<uint8_t, kDesktopEntryCount> kDefaults = {
    /*kMenuAccessKey*/ 4,     /*kMenuBarBack*/ 7,       /*kMenuBarText*/ 0,
    /*kMenuDisabledText*/ 8,  /*kDesktopBack*/ 1,       /*kDesktopText*/ 7,
    /*kShadowText*/ 8,        /*kShadowBack*/ 0,        /*kDialogBack*/ 7,
    /*kSelectedItemBack*/ 0,  /*kSelectedItemText*/ 7,  /*kTitleBarBack*/ 7,
    /*kTitleBarText*/ 0,      /*kInactiveTitleBack*/ 8, /*kInactiveTitleText*/ 7,
    /*kDialogText*/ 0,        /*kMenuBack*/ 7,          /*kMenuText*/ 0,
    /*kControlAccessKey*/ 15, /*kDisabledText*/ 8,      /*kIcon*/ 14,
    /*kInputBack*/ 0,         /*kInputText*/ 15,
};

}  // namespace

DesktopColours::DesktopColours() {
  Reset();
}

void DesktopColours::Reset() {
  colours_ = kDefaults;
}

void DesktopColours::Set(int entry, int colour) {
  if (entry < 0 || entry >= kDesktopEntryCount || colour < 0 || colour > 15) return;
  colours_[entry] = static_cast<uint8_t>(colour);
}

uint8_t DesktopColours::Get(int entry) const {
  return entry >= 0 && entry < kDesktopEntryCount ? colours_[entry] : 7;
}

}  // namespace qb::forms
