#pragma once
// The save/open control (see interface/yarrow.h).
#include <forms/keyboardinput.h>

#include <controls/input/yarrow/interface/yarrow.h>
#include <com/unknown.h>
#include <forms/activex.h>
#include <forms/site.h>

#include <QObject>
#include <memory>

namespace yarrow {

class CYarrowCtrl : public QObject, public com::Object<_DYarrow, forms::IPlacedControl> {
    Q_OBJECT
    Q_PROPERTY(QString Filter READ Filter WRITE setFilter)
    Q_PROPERTY(QString DlgTitle READ DlgTitle WRITE setDlgTitle)
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE setDefaultExt)
    Q_PROPERTY(QString StartFolder READ StartFolder WRITE setStartFolder)
    Q_PROPERTY(QString AutoNamePrefix READ AutoNamePrefix WRITE setAutoNamePrefix)
    Q_PROPERTY(vb::Bool NoOverwrite READ NoOverwrite WRITE setNoOverwrite)
    Q_CLASSINFO("dispid:Filter", "1")
    Q_CLASSINFO("dispid:DlgTitle", "2")
    Q_CLASSINFO("dispid:DefaultExt", "3")
    Q_CLASSINFO("dispid:StartFolder", "4")
    Q_CLASSINFO("dispid:AutoNamePrefix", "5")
    Q_CLASSINFO("dispid:ShowSave", "6")
    Q_CLASSINFO("dispid:ShowOpen", "7")
    Q_CLASSINFO("dispid:NoOverwrite", "8")

public:
    CYarrowCtrl();
    ~CYarrowCtrl() override;

    QString Filter() override;
    void setFilter(const QString& v) override;
    QString DlgTitle() override;
    void setDlgTitle(const QString& v) override;
    QString DefaultExt() override;
    void setDefaultExt(const QString& v) override;
    QString StartFolder() override;
    void setStartFolder(const QString& v) override;
    QString AutoNamePrefix() override;
    void setAutoNamePrefix(const QString& v) override;
    Q_INVOKABLE QString ShowSave() override;
    Q_INVOKABLE QString ShowOpen() override;
    vb::Bool NoOverwrite() override;
    void setNoOverwrite(vb::Bool v) override;

    // The container's ambient user mode: false in a design environment,
    // where NoOverwrite cannot be read or written.
    void setAmbientUserMode(bool userMode) { m_userMode = userMode; }
    // Whether a property was set since the last exchange.
    bool IsModified() const { return m_modified; }

    // On a form the control is invisible: it sits there under its name, its
    // properties saved with the form and loaded when it is placed.
    forms::Control* Place(forms::Form& form, const QString& name, forms::Control* container) override;
    forms::Control* Window() const override { return m_placement.window(); }

    // The persistent properties: loaded (defaults for what is missing) or saved.
    void DoPropExchange(forms::PropExchange& px);

private:
    // A text property set by the host: stored, and the control marked modified.
    void setText(QString& field, const QString& v)
    {
        field = v;
        m_modified = true;
    }
    void setStartFolderFrom(const QString& path);

    forms::ObjectPlacement m_placement;
    QString m_dlgTitle;
    QString m_filter;
    QString m_defaultExt;
    QString m_startFolder;
    QString m_autoNamePrefix;
    std::unique_ptr<forms::KeyboardHook> m_openHook;
    bool m_noOverwrite = false;
    bool m_userMode = true;
    bool m_modified = false;
};

// The control whose open dialog is running.
extern CYarrowCtrl* g_openingControl;

} // namespace yarrow
