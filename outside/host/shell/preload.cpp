#include "preload.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QImage>
#include <QPrinterInfo>

namespace sorvikhost {

Preload::Preload()
    : thread_([] {
          // Bytes of no format: every image plugin is loaded to be asked.
          QImage().loadFromData(QByteArray("\x01\x02\x03\x04", 4));
          QFontDatabase::families();
          QPrinterInfo::availablePrinterNames();
          QPrinterInfo::defaultPrinterName();
      })
{
}

Preload::~Preload() { wait(); }

void Preload::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace sorvikhost
