#pragma once
// Start-up: fonts, translations and the long-lived windows in their order.
#include <functional>

class AppContext;
class TCash_Input;
class QApplication;

// Korean fonts of the other platform map to the Nanum families here.
void installKoreanFonts();
// Standard button texts in Korean.
void installKoreanTranslations(QApplication& app);
// Name, fonts, translations and the default font of the application. It sets
// no application display name: the desktop would append that to every caption.
void configureApplication(QApplication& app);

// Makes the long-lived windows after the main window and the login dialog,
// reporting progress (10, 30, 50, 80, 90, 100) as each group is made.
void createLongLivedObjects(AppContext& ctx, TCash_Input& main, const std::function<void(int)>& progress);
