/*
 * Turns error numbers into the exception the runtime throws. raiseError builds an Error from a
 * number alone, which takes its text from errorDescription and the table behind it, then hands
 * over to the full constructor. Code with a text of its own calls that constructor directly, and
 * the table is not asked.
 */
#include "vb/error.h"

#include <QHash>

namespace vb {
namespace {

// Maps a number to its standard text. It holds more numbers than ErrorNumber names, since code may
// raise any number, and it is handed out by const reference, so a lookup copies nothing.
const QHash<int, const char*>& descriptions()
{
    // Built once, at the first call, which C++ makes safe when several threads arrive together.
    // The values are bare pointers to string literals, which last as long as the program; text
    // from a temporary string would be left dangling here.
    static const QHash<int, const char*> table = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {16, "Expression too complex"},
        {17, "Can't perform requested operation"},
        {18, "User interrupt occurred"},
        {20, "Resume without error"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {48, "Error in loading DLL"},
        {49, "Bad DLL calling convention"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {59, "Bad record length"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {92, "For loop not initialized"},
        {93, "Invalid pattern string"},
        {94, "Invalid use of Null"},
        {321, "Invalid file format"},
        {322, "Can't create necessary temporary file"},
        {326, "Resource with identifier not found"},
        {335, "Could not access system registry"},
        {336, "Component not correctly registered"},
        {337, "Component not found"},
        {338, "Component did not run correctly"},
        {360, "Object already loaded"},
        {361, "Can't load or unload this object"},
        {363, "Control specified not found"},
        {364, "Object was unloaded"},
        {365, "Unable to unload within this context"},
        {380, "Invalid property value"},
        {381, "Invalid property-array index"},
        {382, "Set not supported at runtime"},
        {383, "Set not supported (read-only property)"},
        {385, "Need property-array index"},
        {387, "Set not permitted"},
        {393, "Get not supported at runtime"},
        {394, "Get not supported (write-only property)"},
        {400, "Form already displayed; can't show modally"},
        {402, "Code must close topmost modal form first"},
        {419, "Permission to use object denied"},
        {422, "Property not found"},
        {423, "Property or method not found"},
        {424, "Object required"},
        {425, "Invalid object use"},
        {429, "ActiveX component can't create object"},
        {430, "Class does not support Automation or does not support expected interface"},
        {432, "File name or class name not found during Automation operation"},
        {438, "Object doesn't support this property or method"},
        {440, "Automation error"},
        {443, "Automation object does not have a default value"},
        {445, "Object doesn't support this action"},
        {446, "Object doesn't support named arguments"},
        {447, "Object doesn't support current locale setting"},
        {448, "Named argument not found"},
        {449, "Argument not optional"},
        {450, "Wrong number of arguments or invalid property assignment"},
        {451, "Property let procedure not defined and property get procedure did not return an object"},
        {452, "Invalid ordinal"},
        {453, "Specified DLL function not found"},
        {457, "This key is already associated with an element of this collection"},
        {458, "Variable uses an Automation type not supported"},
        {459, "Object or class does not support the set of events"},
        {460, "Invalid clipboard format"},
        {461, "Method or data member not found"},
        {463, "Class not registered on local machine"},
        {480, "Can't create AutoRedraw image"},
        {481, "Invalid picture"},
        {482, "Printer error"},
        {483, "Printer driver does not support specified property"},
        {484, "Problem getting printer information from the system. Make sure the printer is set up correctly"},
        {485, "Invalid picture type"},
        {486, "Can't print form image to this type of printer"},
        {520, "Can't empty Clipboard"},
        {521, "Can't open Clipboard"},
        {735, "Can't save file to TEMP"},
        {744, "Search text not found"},
        {746, "Replacements too long"},
    };
    return table;
}

} // namespace

QString errorDescription(int number)
{
    // A null pointer stands for a number without an entry, and value() adds nothing to the table.
    // So 9 gives "Subscript out of range", while 1000 gets the general text.
    const char* text = descriptions().value(number, nullptr);
    // The table is read as Latin-1, one byte a character, so an entry with characters stored as
    // several bytes would come out garbled.
    return QString::fromLatin1(text ? text : "Application-defined or object-defined error");
}

// Leaves the source empty, through the default argument of the constructor it calls.
Error::Error(int number) : Error(number, errorDescription(number)) {}

// Number and description are kept as given and not compared with the table, so a known number may
// carry a different text.
Error::Error(int number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source))
{
    // The text is made now because what() must not throw and returns a bare pointer, which stays
    // good only while the string lives in the object. It reads the member description_, as the
    // parameter has already been moved from. Error(9) gives "9: Subscript out of range".
    what_ = std::to_string(number_) + ": " + description_.toStdString();
}

// Must leave by the exception on every path: callers such as FreeFile end with this call and have
// no return value after it. Callers that hold a lock_guard release it as the exception passes
// through them, and quietly() stops exactly this type.
void raiseError(int number) { throw Error(number); }

} // namespace vb
