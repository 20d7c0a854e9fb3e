#pragma once
// The query windows' print buttons ("검색결과출력", "결 과 출 력") send their
// list straight to the default printer: no printer dialog, no preview.
class AppContext;
class SearchListLayout;

// Prints the list as it is set up. A printer that cannot print is reported
// with a warning; a database error of the list's statement is thrown.
void printToDefaultPrinter(AppContext& ctx, SearchListLayout& list);
