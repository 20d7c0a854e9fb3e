#pragma once
// The colours of the windows' style sheets, named by what they paint, in one
// place. Each is a "#rrggbb" text for a style sheet:
//     label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::guideText));
// Colours that look alike but paint different things keep their own names and
// values, so that changing one role leaves the others as they are.
#include <QLatin1String>

namespace Palette {

// Bands and captions
inline constexpr QLatin1String band{"#3a5f96"};               // title bands, grid captions, navigation headers, main buttons
inline constexpr QLatin1String deepBand{"#2d4b78"};           // the caption band of the signature print window
inline constexpr QLatin1String softBand{"#5b7db1"};           // the captions over the offering history lists
inline constexpr QLatin1String gradientTop{"#2d4f80"};        // the cash password dialog's background, top
inline constexpr QLatin1String gradientBottom{"#5b84bd"};     // the cash password dialog's background, bottom
inline constexpr QLatin1String lightPanel{"#e8eef7"};         // the statistics captions and the navigation bar's body
inline constexpr QLatin1String captionShade{"#dfe7f2"};       // the caption over the offering list of the detail print
inline constexpr QLatin1String splashSubtitle{"#dfe8f5"};     // the line under the start screen's title

// Texts
inline constexpr QLatin1String guideText{"#1b4f9c"};          // guiding texts, window captions, links of the login
inline constexpr QLatin1String noteText{"#1f4e9c"};           // the hint under a grid
inline constexpr QLatin1String expenseText{"#1d3f7a"};        // the expense entry's account box and its note
inline constexpr QLatin1String navigationText{"#1b3a66"};     // the navigation bar's entries
inline constexpr QLatin1String navigationDisabled{"#9aa5b5"}; // a navigation entry that cannot be chosen
inline constexpr QLatin1String fieldHint{"#6a6a6a"};          // the small hint under a user field
inline constexpr QLatin1String searchHint{"#6b6b6b"};         // "빈 칸은 전체 검색합니다."
inline constexpr QLatin1String warningText{"#b03030"};        // the user form's warning
inline constexpr QLatin1String entryHint{"#c00000"};          // the offering entry's key hints
inline constexpr QLatin1String expenseWarning{"#a33a2a"};     // the expense entry's warning

// Boxes and buttons
inline constexpr QLatin1String dayTotalBox{"#fffbe6"};        // the day list's total boxes
inline constexpr QLatin1String personNumberBox{"#ececec"};    // the temporary person's read-only number
inline constexpr QLatin1String offeringNumberBox{"#e4e4e4"};  // the offering entry's number box
inline constexpr QLatin1String aliasBox{"#f0f0f0"};           // the account form's read-only alias
inline constexpr QLatin1String amountButton{"#eef3fa"};       // the offering entry's amount buttons
inline constexpr QLatin1String amountButtonBorder{"#9fb4d3"};
inline constexpr QLatin1String amountButtonHover{"#dbe7f7"};
inline constexpr QLatin1String amountButtonPressed{"#c3d6f1"};
inline constexpr QLatin1String expenseCaption{"#e3eaf4"};     // the expense entry's field captions
inline constexpr QLatin1String expenseCaptionBorder{"#a9b8cf"};

// Grids
inline constexpr QLatin1String gridLine{"#b4b4b4"};           // statistics grids: lines and header borders
inline constexpr QLatin1String gridHeader{"#e6e6e6"};         // statistics grids: header sections
inline constexpr QLatin1String budgetGridLine{"#c8c8c8"};     // the budget grid's lines
inline constexpr QLatin1String daySumGridLine{"#9a9a9a"};     // the expense day sums' lines
inline constexpr QLatin1String expenseHeader{"#dde3ec"};      // the expense entry's grid headers
inline constexpr QLatin1String expenseHeaderBorder{"#b8c2d0"};
inline constexpr QLatin1String daySelection{"#b9d7f5"};       // the chosen row of the offering day list
inline constexpr QLatin1String listSelection{"#cfe3ff"};      // the chosen row of a searched name list

}  // namespace Palette
