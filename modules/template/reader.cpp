/*
 * Parses a stored inspection file, keeps its values for the post-processing window and passes the
 * image data to the imaging control. LoadFromFile has readFile fill a local Loaded and moves it
 * into the members once the whole file is accepted, so a refused file leaves the earlier one in
 * place. The palette and the Coloring parameter follow each other: IdentifyPalette names the
 * colours after a load, and the ValueChanged slot fetches colours for a name. A first block left
 * in its file keeps that file open under m_blockFile until letFileGo closes it. The language
 * library loaded at the start of a load is freed on refusal or by CloseModule.
 */
#include "reader.h"

#include "datafile.h"
#include "icons.h"
#include "inspector.h"
#include "module.h"
#include "moduleclass.h"
#include "module1.h"

#include <com/dispatch.h>
#include <outside/ruddick/interface/ruddick.h>
#include <registry/registry.h>
#include <system/apptitle.h>
#include <vb/block.h>
#include <vb/files.h>

namespace tmpl {

using namespace reg;

// What one pass over a file yields, kept apart from the members so that a file refused halfway
// changes none of them.
struct Reader::Loaded {
    std::vector<com::Ref<InspParam>> params;
    Palette palette{};
    vb::Array<uint8_t> image;
    vb::Array<uint8_t> defect;
    std::array<float, kPRValues> pr{};
    int32_t dataOffset = 0;
    // The first block when it was left in the file (blockLeft, also an empty
    // one), kept open to read.
    bool blockLeft = false;
    // Stays 0 for an empty block as well, since readFile hands the open file over for a length
    // above 0; 0 thus means that there is nothing to close.
    int16_t blockFile = 0;
    int32_t blockAt = 0;
    int32_t blockLength = 0;
};

Reader::Reader(Module& module) : ParamSet(module)
{
    m_smallIcon = LoadIconResource(module.identity(), module.identity().smallIcon);
    m_largeIcon = LoadIconResource(module.identity(), module.identity().largeIcon);
    m_paramsCreated = false;
    InitLabelTables(module.context());
    // Lookups go by this count, not by the size of the vector.
    m_customScaleCount = LoadCustomScales(m_customScales);
}

Reader::~Reader()
{
    m_smallIcon.reset();
    m_largeIcon.reset();
    ReleaseParams();
    letFileGo();
}

int32_t Reader::AppID() const
{
    return m_module.identity().appId;
}

QString Reader::Description() const
{
    return m_module.identity().readerDescription;
}

void* Reader::queryOther(const com::Guid& iid)
{
    const com::Guid& own = m_module.identity().readerIid;
    // A module without an id of its own has a null one, which must not match a query for the null
    // id.
    return !own.isNull() && iid == own ? static_cast<_Reader*>(this) : nullptr;
}

com::Ref<com::IUnknown> Reader::writeOnlyObject() const
{
    throw com::Error(vb::errGetNotSupported);
}

std::vector<com::Ref<InspParam>> Reader::CreateParams(int16_t version)
{
    const ModuleIdentity& id = m_module.identity();
    std::vector<com::Ref<InspParam>> params;
    for (const ReaderRow& row : id.readerParams) {
        int32_t type = row.type;
        // Lengths that older files kept as 16-bit integers are singles from version 3 on.
        const ParamRow* inspectorRow = id.row(row.name);
        // A row typed ptInteger whose inspector row is ptSingle becomes ptSingle for layout 3 and
        // stays ptInteger for layout 2. The type has to be set before readFile lets the parameter
        // read itself.
        if (version >= 3 && type == ptInteger && inspectorRow && inspectorRow->type == ptSingle)
            type = ptSingle;
        auto p = com::make<InspParam>(m_module);
        p->setParamType(type);
        p->setParamName(row.name);
        params.push_back(p);
    }
    return params;
}

namespace {

// Raises 62 unless count bytes from the 1-based position lie in the file.
void need(int32_t length, int32_t position, int64_t count)
{
    // The sum is made in 64 bits so that a large count cannot wrap round. With length 100, four
    // bytes from position 97 end at 100 and pass, while from 98 they raise. A count of 0 passes
    // even at position 101, just behind the end.
    if (count < 0 || int64_t(position) + count - 1 > length)
        throw com::Error(vb::errInputPastEndOfFile);
}

// The pointer is borrowed from the list and is good as long as the list holds the parameter.
InspParam* find(const std::vector<com::Ref<InspParam>>& params, const QString& name)
{
    for (const auto& p : params)
        if (p->ParamName() == name)
            return p.get();
    return nullptr;
}

// Null means that the record is present in every layout.
const RecordSince* since(const ModuleIdentity& id, const QString& name)
{
    for (const RecordSince& r : id.recordsSince)
        if (r.name == name)
            return &r;
    return nullptr;
}

void getValues(int16_t f, int32_t length, int32_t& pos, std::array<float, kPRValues>& values)
{
    // One check covers all 51 singles, 204 bytes, before the first is read.
    need(length, pos, 4 * kPRValues);
    for (float& v : values) {
        vb::Get(f, pos, v);
        pos += 4;
    }
}

// A block's length word; pos moves to its bytes.
int32_t blockLength(int16_t f, int32_t length, int32_t& pos)
{
    need(length, pos, 4);
    int32_t n = 0;
    vb::Get(f, pos, n);
    pos += 4;
    // The imaging control takes no larger block: refused before it is read.
    if (n > ruddick::kMaxBlockBytes)
        throw com::Error(vb::errBadRecordLength);
    // This refuses a negative length too, so callers get an n from 0 to kMaxBlockBytes.
    need(length, pos, n);
    return n;
}

vb::Array<uint8_t> readBlock(int16_t f, int32_t pos, int32_t n)
{
    vb::Array<uint8_t> bytes;
    if (n > 0) {
        // The array needs its full size before the read, because Get fills as many bytes as the
        // array holds.
        bytes = vb::ZeroedBlock(n);
        vb::Get(f, pos, bytes);
    }
    return bytes;
}

vb::Array<uint8_t> getBlock(int16_t f, int32_t length, int32_t& pos)
{
    const int32_t n = blockLength(f, length, pos);
    vb::Array<uint8_t> bytes = readBlock(f, pos, n);
    pos += n;
    return bytes;
}

} // namespace

// Walks the file with one running 1-based position: head, records, palette, tail records, then the
// fields of the identity's layout. True means that every check passed; what out holds after false
// is not to be used.
bool Reader::readFile(const QString& path, Loaded& out)
{
    const ModuleIdentity& id = m_module.identity();
    const int16_t f = vb::FreeFile();
    try {
        // Read only: a missing file is not made.
        vb::Open(path, vb::OpenMode::Binary, f, 0, vb::Access::Read);
    } catch (const vb::Error&) {
        return false;
    }
    // Closes the file on each way out, by return or by exception, unless kept says that the left
    // block has taken the file over.
    struct Closer {
        int16_t f;
        bool kept = false;
        ~Closer()
        {
            if (!kept)
                vb::Close(f);
        }
    } closer{f};
    int32_t length = 0;
    auto image = [&](int32_t& pos) {
        const int32_t n = blockLength(f, length, pos);
        if (!getImageBlock(f, pos, n, out.image)) {
            out.blockLeft = true;
            out.blockAt = pos;
            out.blockLength = n;
        }
        // Moves on by the block's length whether or not its bytes were read, so that the fields
        // behind it are found in both cases.
        pos += n;
    };
    try {
        // The head stores the length in 32 bits: a longer file is not one of ours.
        const int64_t size = vb::LOF(f);
        if (size < kHeadSize)
            return false;
        int32_t words[5] = {};
        // The five words start at positions 1, 5, 9, 13 and 17.
        for (int w = 0; w < 5; ++w)
            vb::Get(f, 1 + 4 * w, words[w]);
        const std::optional<DataFileHead> head = DecodeHead(words, size);
        if (!head || head->module != id.appId)
            return false;
        length = int32_t(size);
        const int16_t layout = head->layout;

        out.params = CreateParams(layout);
        int32_t pos = kHeadSize + 1;
        // A record older layouts do not hold takes its value without reading.
        auto record = [&](const QString& name) {
            // The result is used at once, so each name in fileRecords and fileTailRecords needs a
            // row in readerParams.
            InspParam* p = find(out.params, name);
            const RecordSince* r = since(id, name);
            // With since at 3, a layout 2 file gets the value in before and pos stays put, as the
            // file has no bytes for the record; a layout 3 file is read.
            if (r && layout < r->since)
                p->setValue(r->before);
            else
                p->ReadFromFile(f, pos);
        };
        for (const QString& name : id.fileRecords)
            record(name);
        need(length, pos, 4 * 13);
        for (int32_t& colour : out.palette) {
            vb::Get(f, pos, colour);
            pos += 4;
        }
        for (const QString& name : id.fileTailRecords)
            record(name);
        // The order of calls in a case is the order of the fields in the file, because each call
        // moves the same pos.
        switch (id.fileLayout) {
        case FileLayout::Blocks:
            image(pos);
            out.defect = getBlock(f, length, pos);
            getValues(f, length, pos, out.pr);
            break;
        case FileLayout::PRThenBlock:
            getValues(f, length, pos, out.pr);
            image(pos);
            break;
        case FileLayout::ControlAppended: {
            getValues(f, length, pos, out.pr);
            need(length, pos, 4);
            int32_t offset = 0;
            vb::Get(f, pos, offset);
            // The word holds its own 0-based offset; any other value is a damaged file.
            if (offset != pos - 1)
                return false;
            // A word at position 1001 must hold 1000; the control's data begin behind its four
            // bytes, at position 1005, which is 1000 + 5.
            out.dataOffset = offset + 5;
            break;
        }
        }
        // A file that goes on after its last field is a damaged one: its
        // lengths do not say what it holds.
        if (id.fileLayout != FileLayout::ControlAppended && pos - 1 != length)
            return false;
        // This comes after the last check, so a refusal further up still closes the file. An empty
        // block needs no open file.
        if (out.blockLength > 0) {
            out.blockFile = f;
            closer.kept = true;
        }
    } catch (const vb::Error&) {
        return false;
    }
    return true;
}

vb::Bool Reader::LoadFromFile(QString& FileName) try {
    LoadLanguage(m_module);
    Loaded loaded;
    // A refusal here has touched nothing but the language library, which is given back before
    // answering False.
    if (!readFile(FileName, loaded)) {
        FreeLanguage(m_module.context());
        return vb::False;
    }
    // Only a whole file replaces what the Reader holds.
    ReleaseParams();
    m_params = std::move(loaded.params);
    m_paramsCreated = true;
    m_coloring = param(u"Coloring");
    // Connected before IdentifyPalette runs, so that the name it sets already reaches the slot.
    connect(m_coloring, &InspParam::ValueChanged, this, &Reader::m_coloring_ValueChanged);
    m_fileName = FileName;
    m_palette = loaded.palette;
    IdentifyPalette();
    m_imageData = std::move(loaded.image);
    m_defectData = std::move(loaded.defect);
    // Closes the file kept for the previous block before its number is overwritten below;
    // otherwise nothing could close it any more. The new file was opened while the old one was
    // still open, so the two numbers differ.
    letFileGo();
    m_blockLeft = loaded.blockLeft;
    m_blockFile = loaded.blockFile;
    m_blockAt = loaded.blockAt;
    m_blockLength = loaded.blockLength;
    m_prValues = loaded.pr;
    m_dataOffset = loaded.dataOffset;
    MapLoaded = vb::False;

    // Any unit other than "in" is rewritten to "mm", so later comparisons meet one of these two.
    // The factor is the millimetres in one unit.
    InspParam* unit = param(u"MeasUnit");
    if (unit->text() == u"in") {
        m_inchFactor = 25.4f;
        m_inchFactorString = QStringLiteral("in");
    } else {
        unit->setValue(QStringLiteral("mm"));
        m_inchFactor = 1.0f;
        m_inchFactorString = QStringLiteral("mm");
    }
    sys::setApplicationTitle(m_module.identity().title);
    if (m_module.showPostProcessing && !m_module.showPostProcessing(*this)) {
        // No window took the file: the language library goes as for a refused file.
        letFileGo();
        FreeLanguage(m_module.context());
        return vb::False;
    }
    return vb::True;
} COM_CATCH

QString Reader::fileTitle() const
{
    // Without a backslash lastIndexOf gives -1, so the cut starts at 0 and the whole name is
    // returned.
    return m_fileName.mid(m_fileName.lastIndexOf(u'\\') + 1);
}

void Reader::GetPRParam(int16_t Index, float& Value) const
{
    if (Index < 0 || Index >= kPRValues)
        throw com::Error(vb::errSubscriptOutOfRange);
    Value = m_prValues[size_t(Index)];
}

void Reader::GetPalette(vb::Array<int32_t>& Colors) const
{
    CopyPalette(m_palette, Colors);
}

vb::Bool Reader::PutImageData(QObject* Control) try {
    const ModuleIdentity& id = m_module.identity();
    if (id.fileLayout == FileLayout::ControlAppended)
        return loadInControl(Control, m_fileName, m_dataOffset); // from their first byte
    if (m_blockLeft) {
        // Handed over once, where it lies, however the control answers or
        // when it raises; an empty block is not handed over.
        if (m_blockLength == 0)
            return vb::False;
        struct Forgotten {
            Reader& reader;
            // letFileGo sets m_blockLength to 0 while m_blockLeft stays true, so a second call
            // stops at the length test above and answers False.
            ~Forgotten() { reader.letFileGo(); }
        } forgotten{*this};
        return putImageDataInFile(Control, m_fileName, m_blockAt);
    }
    // Each block goes to the control by reference and comes back, moved
    // both ways rather than copied; a failing call gives it back as well.
    auto handOver = [Control](int dispid, vb::Array<uint8_t>& block, size_t at) {
        // Both places get the size first, read before the block is moved away; then the block
        // replaces the one at at. The image goes as (size, block), the defect data as (block,
        // size).
        vb::Variant args[2] = {int32_t(block.count()), int32_t(block.count())};
        args[at] = vb::Variant(std::move(block));
        struct Back {
            vb::Variant& from;
            vb::Array<uint8_t>& to;
            ~Back()
            {
                const bool bytes = dynamic_cast<const vb::ArrayHolderOf<uint8_t>*>(from.arrayHolder()) != nullptr;
                // If the control put something other than a byte array into the argument, the
                // member becomes empty.
                to = bytes ? from.takeArray<uint8_t>() : vb::Array<uint8_t>{};
            }
        } back{args[at], block};
        com::invokeByRef(Control, dispid, com::CallKind::Method, args);
    };
    handOver(id.imageDataDispids[0], m_imageData, 1);
    if (id.imageDataDispids[1] != 0)
        handOver(id.imageDataDispids[1], m_defectData, 0);
    return vb::True;
} COM_CATCH

void Reader::CloseModule() try {
    // The window's callback runs first, while the parameters and a left block are still there; the
    // notifier is told last, after everything has been released.
    if (m_module.closePostProcessing)
        m_module.closePostProcessing(*this);
    ReleaseParams();
    letFileGo();
    FreeLanguage(m_module.context());
    NotifyModuleEnded(m_exNotifier);
} COM_CATCH

vb::Bool Reader::loadInControl(QObject* Control, QString FileName, int32_t Position)
{
    vb::Variant args[] = {std::move(FileName), Position};
    // If the call raises, MapLoaded keeps the value it had, which is False after a fresh load.
    const bool loaded = bool(vb::CBool(com::invokeByRef(Control, u"LoadFromFile", com::CallKind::Method, args)));
    MapLoaded = loaded ? vb::True : vb::False;
    return MapLoaded;
}

vb::Bool Reader::putImageDataInFile(QObject* Control, const QString& FileName, int32_t Position)
{
    return loadInControl(Control, FileName, Position);
}

bool Reader::getImageBlock(int16_t f, int32_t pos, int32_t n, vb::Array<uint8_t>& bytes)
{
    bytes = readBlock(f, pos, n);
    return true;
}

void Reader::letFileGo()
{
    if (m_blockFile == 0)
        return;
    // Destructors call this, and an error leaving one of them would end the program.
    try {
        vb::Close(m_blockFile);
    } catch (const vb::Error&) {
    }
    m_blockFile = 0;
    m_blockAt = m_blockLength = 0;
}

QString Reader::CustomScaleName(int32_t Index) const
{
    if (Index < 0 || Index >= m_customScaleCount)
        throw com::Error(vb::errSubscriptOutOfRange);
    return m_customScales[size_t(Index)].Name;
}

void Reader::ReleaseParams()
{
    if (!m_paramsCreated)
        return;
    // Disconnected and cleared before the set is released, since the slot uses m_coloring without
    // a test and the parameter belongs to the set.
    if (m_coloring)
        disconnect(m_coloring, nullptr, this, nullptr);
    m_coloring = nullptr;
    releaseParamSet();
}

void Reader::IdentifyPalette()
{
    m_imported = false;
    bool pseudo = false;
    IsPseudoPalette(pseudo);
    if (pseudo) {
        m_coloring->setValue(QStringLiteral("Pseudo"));
    } else if (IsThermalPalette()) {
        m_coloring->setValue(QStringLiteral("Thermal"));
    } else if (IsGrayscalePalette()) {
        m_coloring->setValue(QStringLiteral("Grayscale"));
    } else {
        // The built-in palettes were tried first; among custom scales with equal colours the first
        // one gives its name.
        for (int32_t i = 0; i < m_customScaleCount; ++i) {
            bool same = false;
            IsCustomScale(i, same);
            if (same) {
                m_coloring->setValue(m_customScales[size_t(i)].Name);
                return;
            }
        }
        // Both are set before the name is emptied, because the slot answers an empty name with
        // m_importedScale while m_imported is true and with Pseudo otherwise.
        m_imported = true;
        m_importedScale = m_palette;
        m_coloring->setValue(QString());
    }
}

void Reader::m_coloring_ValueChanged()
{
    const QString n = m_coloring->text().toLower();
    if (n.isEmpty()) {
        if (!m_imported)
            m_coloring->setValue(QStringLiteral("Pseudo"));
        else
            m_palette = m_importedScale;
    } else if (const Palette* builtIn = BuiltInPalette(n)) {
        m_palette = *builtIn;
    } else if (const CustomScale* scale = FindScale(m_customScales, m_customScaleCount, n)) {
        m_palette = scale->Colors;
    } else {
        // An unknown name leaves the palette alone and is emptied, which leaves the choice to the
        // branch for empty names.
        m_coloring->setValue(QString());
    }
}

vb::Bool Reader::StoreImportedScale()
{
    const QString name = m_module.context().NewScaleName;
    if (name.isEmpty())
        return vb::False;
    HKEY key = HKEY_NULL;
    // This machine-wide value decides the answer: if it cannot be written, nothing in memory
    // changes. A failure of the user's copy further down is ignored.
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006\\CSMan"), REG_OPTION_NON_VOLATILE,
                       KEY_SET_VALUE, &key)
        != ERROR_SUCCESS)
        return vb::False;
    const QByteArray bytes = ScaleBytes(m_importedScale);
    const auto* data = reinterpret_cast<const BYTE*>(bytes.constData());
    const LONG set = RegSetValueEx(key, name, REG_BINARY, data, DWORD(bytes.size()));
    RegCloseKey(key);
    if (set != ERROR_SUCCESS)
        return vb::False;
    HKEY user = HKEY_NULL;
    // Some modules keep no user's copy of their scales.
    if (m_module.identity().userScaleCopy
        && RegCreateKeyEx(HKEY_CURRENT_USER, QString::fromUtf16(kUserScalesKey) + name, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, &user)
               == ERROR_SUCCESS) {
        RegSetValueEx(user, QString(), REG_BINARY, data, DWORD(bytes.size()));
        RegCloseKey(user);
    }
    // From here on an empty colouring name means Pseudo again, no longer this scale.
    m_imported = false;
    // Names are compared without regard to case, so storing under a known name replaces its
    // colours instead of adding a second entry.
    for (int32_t i = 0; i < m_customScaleCount; ++i)
        if (m_customScales[size_t(i)].Name.compare(name, Qt::CaseInsensitive) == 0) {
            m_customScales[size_t(i)].Colors = m_importedScale;
            return vb::True;
        }
    // Entries beyond the count are dropped first, so the new scale lands at the index equal to the
    // old count: with 3 scales it becomes index 3 and the count 4.
    m_customScales.resize(size_t(m_customScaleCount));
    m_customScales.push_back(CustomScale{name, m_importedScale});
    ++m_customScaleCount;
    return vb::True;
}

} // namespace tmpl

#include "moc_reader.cpp"
