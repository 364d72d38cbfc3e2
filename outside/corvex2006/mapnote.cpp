/*
 * Holds the one note a map control leaves for the probe window and paints it over the field.
 * Probe::SetMapNote stores text and flag in the shared MapNote, whose changed signal invalidates
 * ProbeField; its OnDraw then calls both draw functions. The specimen note isn't stored here but
 * asked of the simulation at each draw.
 */
#include "mapnote.h"

#include "probe.h"

#include <ports/simulation.h>

#include <QPainter>
#include <QRect>

namespace corvex2006 {

MapNote& MapNote::instance()
{
    static MapNote note;
    return note;
}

void MapNote::set(const QString& text, bool probeOff)
{
    // Empty text drops the flag, so ("", true) is kept as ("", false).
    probeOff = probeOff && !text.isEmpty();
    // Repeating the same note emits nothing, which spares the field a repaint.
    if (text == text_ && probeOff == probeOff_)
        return;
    text_ = text;
    probeOff_ = probeOff;
    emit changed();
}

void drawMapNote(QPainter& p, const QRect& bounds)
{
    const MapNote& note = MapNote::instance();
    if (note.text().isEmpty())
        return;
    p.save();
    // Above the position read-out on the field's bottom line.
    QRect line(bounds.left() + 4, bounds.bottom() - 4 - 2 * 14, bounds.width() - 8, 14);
    if (note.probeOff()) {
        p.setPen(QColor(200, 0, 0));
        p.drawText(line, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("probe off the map: nothing recorded"));
        // Red keeps the lower slot and the extent moves up one: with bounds.bottom() 599, from top
        // 567 to 553.
        line.translate(0, -14);
    }
    p.setPen(Qt::black);
    p.drawText(line, Qt::AlignLeft | Qt::AlignBottom, note.text());
    p.restore();
}

void drawSpecimenNote(QPainter& p, const QRect& bounds)
{
    const ports::Simulation* sim = ports::simulation();
    const QString note = sim ? sim->specimenNote() : QString();
    if (note.isEmpty())
        return;
    p.save();
    // Under the X axis's caption, over the arm.
    const QRect area(bounds.left() + 20, bounds.top() + 18, bounds.width() - 24, bounds.height() / 3);
    // Measured with the same flags as the drawing below, so the backing fits the wrapped text.
    const QRect needed = p.boundingRect(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
    p.fillRect(needed.adjusted(-2, -1, 2, 1), QColor(255, 235, 235));
    p.setPen(QColor(200, 0, 0));
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
    p.restore();
}

QString Probe::AxisNames() const
{
    const Stance& s = ProbeState::instance().stance();
    // Gives "L X" for golith06, "X L" by default.
    return s.xShort + u' ' + s.lShort;
}

QString Probe::mapNote() const { return MapNote::instance().text(); }

bool Probe::offMap() const { return MapNote::instance().probeOff(); }

void Probe::SetMapNote(const QString& text, bool offMap) { MapNote::instance().set(text, offMap); }

} // namespace corvex2006

#include "moc_mapnote.cpp"
