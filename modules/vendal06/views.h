#pragma once
// The stored-data views of the module's post-processing windows (Part
// 16.104): the template's object and inspection-data pages and instrument
// sheet, the family's name-only probe page and set-up page. A window opens
// them through PPWindow::ShowInfoPage, which hands the page the window to
// enable again when it closes (ActivePPForm: the window that opened it).
#include <ppwindow.h>

#include <memory>

namespace vendal06 {

// The page of the given kind for a window of this module.
std::unique_ptr<tmpl::PPInfoPage> NewInfoPage(tmpl::Module& module, tmpl::PPPage page);

} // namespace vendal06
