#pragma once
// The host's modal alert. Answers the number of the button chosen (1 to 3).
#include "GS/UniString.hpp"

// Alert kinds as the add-on passes them.
constexpr short DG_INFORMATION = -1;
constexpr short DG_WARNING = -2;
constexpr short DG_ERROR = -3;

short DGAlert(short alertKind, const GS::UniString& title, const GS::UniString& largeText,
              const GS::UniString& smallText, const GS::UniString& button1,
              const GS::UniString& button2 = GS::UniString(), const GS::UniString& button3 = GS::UniString());
