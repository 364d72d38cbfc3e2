#pragma once
// What a map control running beside the probe says of itself: the extent of
// its map in its own coordinates, and whether the last place it was handed
// lay off it (nothing recorded there). The probe window shows it over its
// position read-out while a map control has set it; the control empties it
// as it goes.
#include <QObject>
#include <QString>

class QPainter;
class QRect;

namespace corvex2006 {

class MapNote : public QObject {
    Q_OBJECT
public:
    static MapNote& instance();

    const QString& text() const { return text_; }
    bool probeOff() const { return probeOff_; }
    // Empty text: no map control runs.
    void set(const QString& text, bool probeOff);

signals:
    void changed();

private:
    QString text_;
    bool probeOff_ = false;
};

// The note drawn in the window's field: the extent in black, and while the
// probe is off the map a line in red under it that says so.
void drawMapNote(QPainter& p, const QRect& bounds);

// What the simulated boards say of a specimen they could not take, drawn in
// red across the field's top; nothing while the specimen named is under the probe.
void drawSpecimenNote(QPainter& p, const QRect& bounds);

} // namespace corvex2006
