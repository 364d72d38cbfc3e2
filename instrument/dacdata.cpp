/*
 * Answers a point query with -1 when the index lies outside the filled part of the list, without
 * raising an error.
 */
#include "dacdata.h"

namespace dravik36 {

float DACData::DACTime(int16_t Index) const
{
    return valid(Index) ? points_[size_t(Index)].time : -1.0f;
}

float DACData::Gain(int16_t Index) const
{
    return valid(Index) ? points_[size_t(Index)].gain : -1.0f;
}

int16_t DACData::Y(int16_t Index) const
{
    return valid(Index) ? points_[size_t(Index)].y : int16_t(-1);
}

} // namespace dravik36

#include "moc_dacdata.cpp"
