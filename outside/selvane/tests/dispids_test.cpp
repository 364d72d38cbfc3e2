// The dispatch numbers and event positions both map controls give the modules: every member a module calls
// late by number reaches the member of that name, and each event stands at its position.
#include "selvanectrl.h"

#include <outside/tarrant/interface/tarrant.h>
#include <outside/tarrant/tarrantctrl.h>

#include <com/dispatch.h>

#include <gtest/gtest.h>

namespace {

// One row of the tables below: a dispatch number or event position with the name it belongs to.
struct Number {
    int value;
    const char* name;
};

// The lookup goes from the name to the number, so two names may share one number, as NoiseCheck
// and ShowCoordinate share 18. The second check makes sure that the name is a real member of the
// meta object and not just a number entered for it.
void ExpectMembers(const QMetaObject* meta, std::initializer_list<Number> members)
{
    for (const Number& m : members) {
        EXPECT_EQ(com::dispidOf(meta, QString::fromLatin1(m.name)), m.value) << m.name;
        EXPECT_NE(com::memberKind(meta, QString::fromLatin1(m.name)), com::MemberKind::None) << m.name;
    }
}

// Compares two tables row by row: named pairs the interface's own constant with the event's name,
// expected holds the position as a literal. The literals keep a changed constant from passing
// unnoticed. The names in expected stay empty because they are not read.
void ExpectEvents(const QMetaObject* meta, std::initializer_list<Number> named, std::initializer_list<Number> expected)
{
    // Has to be an ASSERT: it leaves the function on unequal lengths, where the loop would
    // otherwise move e past the end of expected.
    ASSERT_EQ(named.size(), expected.size());
    auto e = expected.begin();
    for (const Number& n : named) {
        EXPECT_EQ(n.value, e->value) << n.name;
        EXPECT_EQ(com::memberKind(meta, QString::fromLatin1(n.name)), com::MemberKind::Event) << n.name;
        ++e;
    }
}

// Works on the static meta object alone, so no control or window is created. The event positions
// have gaps (6 is followed by 12, then 18), and a new row has to go into both event tables at the
// same place.
TEST(MapControlNumbers, TheMultiViewMapsMembersAndEvents)
{
    namespace ev = tarrant::event;
    const QMetaObject* meta = &tarrant::TarrantCtrl::staticMetaObject;
    ExpectMembers(meta, {{2, "Zoomed"}, {8, "RoiStart"}, {9, "RoiExtent"}, {12, "SmallView"}, {13, "CaptionA"},
                         {14, "CaptionB"}, {17, "TopViewKind"}, {18, "NoiseCheck"}, {18, "ShowCoordinate"},
                         {19, "SectionView"}, {19, "ShowAngle"}, {20, "RoiActive"}, {23, "ScanPositionValue"},
                         {24, "RealShapeCaption"}, {25, "ResetImage"}, {26, "DrawIndication"}, {27, "ClearImage"},
                         {28, "SetColorsDefault"}, {31, "ResumeScan"}, {32, "PauseScan"}, {33, "SetColorsDefault2"},
                         {47, "SetColorsGray"}, {48, "SetColorsThermal"}, {50, "PrintView"}, {51, "GetPointValues"},
                         {53, "GetPrintSize"}, {54, "PrintReport"}, {57, "ShowRealShape"}, {58, "ShowActive"},
                         {62, "SelectPoint"}, {63, "PointPicture"}});
    // (The on-line window's own table counts the first seven from 1.)
    ExpectEvents(meta,
                 {{ev::SettingsRequest, "SettingsRequest"}, {ev::DacRequest, "DacRequest"},
                  {ev::CurvatureRequest, "CurvatureRequest"}, {ev::GeometryRequest, "GeometryRequest"},
                  {ev::ModeChanged, "ModeChanged"}, {ev::AlarmCheck, "AlarmCheck"}, {ev::ScanTick, "ScanTick"},
                  {ev::RoiChanged, "RoiChanged"}, {ev::PrintPage, "PrintPage"},
                  {ev::PrintPointPage, "PrintPointPage"}, {ev::CurrentReadout, "CurrentReadout"}},
                 {{0, ""}, {1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {12, ""}, {18, ""}, {19, ""}, {20, ""}});
}

// Zoomed, ResumeScan and PauseScan have numbers in SelvaneCtrl's class infos but are not declared
// in that class, so their rows also show that inherited members are found. The event positions are
// not the order of the signals in the header: ColorModeChanged is declared third, which would be 2
// counted from 0, yet stands at 3. The positions 2, 10 and 16 are not checked here.
TEST(MapControlNumbers, TheShadowMapsMembersAndEvents)
{
    namespace ev = selvane::event;
    const QMetaObject* meta = &selvane::SelvaneCtrl::staticMetaObject;
    ExpectMembers(meta, {{2, "ColorMode"}, {7, "NumberOfColors"}, {8, "ColorInterval"}, {9, "ColorOrigin"},
                         {13, "Zoomed"}, {14, "FiltrationLevel"}, {15, "PolygonActive"}, {16, "TofPointCount"},
                         {18, "SetColorsDefault"}, {19, "SetColorsGray"}, {20, "SetColorsThermal"},
                         {21, "ResumeScan"}, {22, "PauseScan"}, {23, "ClearImage"}, {25, "SetColorsDefault2"},
                         {28, "Measure"}, {30, "EndProcessing"}, {31, "CustomFilter"}, {32, "AmplitudeFilterOff"},
                         {33, "PolygonOn"}, {35, "PrintView"}, {36, "GetPrintSize"}, {37, "PrintReport"},
                         {38, "SetTofPoint"}, {39, "ClearLastTofPoint"}, {40, "ClearAllTofPoints"},
                         {41, "GetTofPoint"}, {44, "SetColorsDefault3"}, {49, "RoiOn"}, {50, "RoiOff"},
                         {51, "RoiActive"}, {52, "ResetImage"}, {53, "DrawIndication"}, {58, "MapPicture"},
                         {59, "PointPicture"}, {60, "SelectPoint"}, {61, "ReportValueF"}, {62, "ReportValueG"}});
    // These are checked for existence only. The other names for members, such as ReportValueA or
    // GetPoint, have no number of their own in the header. AppendDataToFile and LoadFromFile do
    // have one (70 and 71), but this test does not compare it.
    for (const char* byName : {"AppendDataToFile", "LoadFromFile", "ReportValueA", "ReportValueB", "ReportValueC",
                               "ReportValueE", "SetColorsPositive", "SetColorsPlain", "GetPoint"})
        EXPECT_NE(com::memberKind(meta, QString::fromLatin1(byName)), com::MemberKind::None) << byName;
    // (The attenuation window's own table counts the same list from 1: ScanTick 1 … DacRequest 19.)
    ExpectEvents(meta,
                 {{ev::ScanTick, "ScanTick"}, {ev::ModeChanged, "ModeChanged"},
                  {ev::ColorModeChanged, "ColorModeChanged"}, {ev::AmplitudeReadout, "AmplitudeReadout"},
                  {ev::MeasureReadout, "MeasureReadout"}, {ev::FiltrationChanged, "FiltrationChanged"},
                  {ev::Warning, "Warning"}, {ev::PrintPage, "PrintPage"}, {ev::TofPointsChanged, "TofPointsChanged"},
                  {ev::GeometryRequest, "GeometryRequest"}, {ev::SettingsRequest, "SettingsRequest"},
                  {ev::HostWindowRequest, "HostWindowRequest"}, {ev::ReadoutCleared, "ReadoutCleared"},
                  {ev::RoiChanged, "RoiChanged"}, {ev::PrintPointPage, "PrintPointPage"},
                  {ev::DacRequest, "DacRequest"}},
                 {{0, ""}, {1, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}, {11, ""}, {12, ""},
                  {13, ""}, {14, ""}, {15, ""}, {17, ""}, {18, ""}});
}

} // namespace
