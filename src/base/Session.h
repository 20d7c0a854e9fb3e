#pragma once
// Values set by the login and read by every screen.
#include <QString>

struct Session {
    QString CurChurchCode;
    QString CurUserID;          // as typed at the login (blanks kept)
    int CurUserLevel = 0;       // below 2 may change data; 2 or more is view only
    QString CurPassword;        // kept only for the password change dialog
    bool DollarMode = false;
    bool IncludeCommonAccounts = true;
    int SelectedRecID = 0;      // offering row last clicked in the day list

    bool isViewOnly() const { return CurUserLevel >= 2; }
};

inline const char* const kViewOnlyMessage = "현재사용자는 조회권한입니다.";
