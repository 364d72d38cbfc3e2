#pragma once
// Context help: the text of a topic number from a help file, shown in a
// small popup window that closes at the next click or key. A help file is a
// numbered text table like a language library (lang/table.h): one
// "topic<TAB>text" line per topic.
#include <QPoint>
#include <QString>
#include <optional>

class QWidget;

namespace help {

// Shows the topic's text near at (the mouse pointer when not given), in
// place of a popup still open. Nothing is shown, and false returned, when the
// file or the topic is missing or the text is empty.
bool showContextPopup(const QString& helpFile, int topic, std::optional<QPoint> at = std::nullopt);

// The popup on screen, or nullptr.
QWidget* currentPopup();
void closePopup();

} // namespace help
