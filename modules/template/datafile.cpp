#include "datafile.h"

#include "inspector.h"
#include "module.h"
#include "moduleclass.h"

#include <com/dispatch.h>
#include <vb/files.h>
#include <vb/rnd.h>
#include <vb/rounding.h>

namespace tmpl {

namespace {

// Opens a file read only as #f (a missing one raises 53) and answers its
// length, which a block's 32-bit length word must hold.
int32_t openWhole(const QString& path, int16_t f)
{
    vb::Open(path, vb::OpenMode::Binary, f, 0, vb::Access::Read);
    const int64_t n = vb::LOF(f);
    if (n > INT32_MAX) {
        vb::Close(f);
        throw com::Error(vb::errBadRecordLength);
    }
    return int32_t(n);
}

} // namespace

int32_t PutFileBlock(int16_t f, int32_t& pos, const QString& path)
{
    const int16_t from = vb::FreeFile();
    const int32_t n = openWhole(path, from);
    try {
        vb::Put(f, pos, n);
        vb::CopyBytes(from, 1, f, pos + 4, n);
    } catch (...) {
        vb::Close(from);
        throw;
    }
    vb::Close(from);
    pos += 4 + n;
    return n;
}

namespace {

void putBlock(int16_t f, int32_t& pos, const vb::Array<uint8_t>& data, int32_t length)
{
    if (length < 0 || length > data.count())
        throw com::Error(vb::errSubscriptOutOfRange);
    vb::Put(f, pos, length);
    pos += 4;
    if (length > 0)
        vb::Put(f, pos, QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), length)); // no copy
    pos += length;
}

void putValues(int16_t f, int32_t& pos, const vb::Array<float>& values)
{
    for (int i = 0; i < kPRValues; ++i) {
        vb::Put(f, pos, values(i));
        pos += 4;
    }
}

void needValues(const vb::Array<float>& PRParams)
{
    if (!PRParams.isAllocated() || PRParams.lbound() > 0 || PRParams.ubound() < kPRValues - 1)
        throw com::Error(vb::errSubscriptOutOfRange);
}

} // namespace

void Inspector::writeDataFile(const QString& FileName, const std::function<void(int16_t, int32_t&)>& end)
{
    const ModuleIdentity& id = m_module.identity();
    // The old file stays until the new one is whole.
    const int16_t f = vb::FreeFile();
    vb::OpenReplacing(FileName, vb::OpenMode::Binary, f);
    try {
        // The head's room, filled last; with the records after it, one write.
        vb::Put(f, 1, QByteArray(kHeadSize, '\0'));
        int32_t pos = kHeadSize + 1;
        for (const QString& name : id.fileRecords)
            param(name)->WriteToFile(f, pos);
        for (int32_t colour : m_palette) {
            vb::Put(f, pos, colour);
            pos += 4;
        }
        m_module.writingTailRecords(*this);
        for (const QString& name : id.fileTailRecords)
            param(name)->WriteToFile(f, pos);
        end(f, pos);

        // The length first: the head's five words then go out in one write.
        const int64_t size = vb::LOF(f);
        if (size > INT32_MAX)
            throw com::Error(vb::errDeviceIO);
        vb::Randomize();
        vb::Put(f, 1, int32_t(vb::Int(vb::Rnd() * 1000000.0)));
        const int32_t length = int32_t(size);
        vb::Put(f, 5, length);
        vb::Put(f, 9, SignatureWord(kSignature, 0) ^ length);
        vb::Put(f, 13, SignatureWord(kSignature, 1) ^ length);
        vb::Put(f, 17, (int32_t(id.fileVersion) | (id.appId << 16)) ^ length);
    } catch (...) {
        vb::Discard(f);
        throw;
    }
    vb::Close(f);
    const qsizetype slash = FileName.lastIndexOf(u'\\');
    if (slash >= 0)
        m_saveDir = FileName.left(slash + 1);
}

void Inspector::putImageBlock(int16_t f, int32_t& pos, const QString&, const vb::Array<uint8_t>& ImageData,
                              int32_t ImageDataLength)
{
    if (m_blockFile.isEmpty()) {
        putBlock(f, pos, ImageData, ImageDataLength);
        return;
    }
    if (PutFileBlock(f, pos, m_blockFile) == 0)
        throw com::Error(vb::errInvalidProcedureCall);
}

void Inspector::SaveDataFile(const QString& FileName, const QString& BlockFile, const vb::Array<float>& PRParams)
{
    struct Source {
        QString& file;
        ~Source() { file.clear(); }
    } source{m_blockFile = BlockFile};
    // This class's writer: a module's own one may come here for such a file.
    Inspector::SaveDataFile(FileName, vb::Array<uint8_t>(), 0, vb::Array<uint8_t>(), 0, PRParams);
}

void Inspector::SaveDataFile(const QString& FileName, const vb::Array<uint8_t>& ImageData, int32_t ImageDataLength,
                             const vb::Array<uint8_t>& DefectData, int32_t DefectDataLength,
                             const vb::Array<float>& PRParams) try {
    needValues(PRParams);
    const FileLayout layout = m_module.identity().fileLayout;
    if (layout == FileLayout::ControlAppended)
        throw com::Error(vb::errWrongArgumentCount); // the control writes its own data
    writeDataFile(FileName, [&](int16_t f, int32_t& pos) {
        if (layout == FileLayout::Blocks) {
            putImageBlock(f, pos, FileName, ImageData, ImageDataLength);
            putBlock(f, pos, DefectData, DefectDataLength);
            putValues(f, pos, PRParams);
        } else {
            // One block, the first one's, after the values; the file ends with it.
            putValues(f, pos, PRParams);
            putImageBlock(f, pos, FileName, ImageData, ImageDataLength);
        }
    });
} COM_CATCH

void Inspector::SaveDataFile(const QString& FileName, QObject* Control, const vb::Array<float>& PRParams) try {
    needValues(PRParams);
    const FileLayout layout = m_module.identity().fileLayout;
    if (layout == FileLayout::Blocks)
        throw com::Error(vb::errWrongArgumentCount);
    if (!Control)
        throw com::Error(vb::errObjectNotSet);
    // The control appends to the file as it is being written, from its own
    // memory; a control that answers False leaves the old file in place. A
    // write of its that the system refused is the file's own (61 on a full
    // disk), raised by the length asked; the file's length after it.
    auto appended = [&](int16_t f) {
        vb::Variant path[] = {vb::ReplacingTemporary(f)};
        const bool written = bool(vb::CBool(com::invokeByRef(Control, u"AppendDataToFile", com::CallKind::Method, path)));
        const int64_t size = vb::LOF(f);
        if (!written)
            throw com::Error(vb::errDeviceIO);
        return size;
    };
    writeDataFile(FileName, [&](int16_t f, int32_t& pos) {
        putValues(f, pos, PRParams);
        if (layout == FileLayout::PRThenBlock) {
            // The image block is what the control appends; its length word
            // before it is filled once it is there. An empty one is refused
            // as a block file's is.
            const int32_t lengthAt = pos;
            vb::Put(f, lengthAt, int32_t(0));
            const int64_t n = appended(f) - lengthAt - 3;
            if (n <= 0)
                throw com::Error(vb::errInvalidProcedureCall);
            if (n > INT32_MAX - lengthAt - 4) // pos below must stay an int32
                throw com::Error(vb::errBadRecordLength);
            vb::Put(f, lengthAt, int32_t(n));
            pos = lengthAt + 4 + int32_t(n);
            return;
        }
        // Its own 0-based offset: the control's data start 4 bytes after it.
        vb::Put(f, pos, pos - 1);
        pos += 4;
        appended(f);
    });
} COM_CATCH

} // namespace tmpl
