#include "platform/Dialogs.h"

#include "platform/BusyCursor.h"
#include "platform/Printing.h"
#include "platform/Window.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace {

// A message box over the window it belongs to; one that belongs to no window (a message at
// start-up) shows centred on the screen, where the window manager would otherwise put it in a
// corner.
class MessageBox : public QMessageBox {
public:
    MessageBox() : QMessageBox(dialogOwner()) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // takes its size for its texts
        if (parentWidget()) return;
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
};

// A progress dialog that comes on screen once the work has run a second (Qt's minimum duration,
// its timer seen as the steps handle events). It is modal to the whole program, as no other command
// may run inside the work. Until it shows, the user's input waits.
class ProgressDialog : public Progress {
public:
    explicit ProgressDialog(const QString& format) : format(format) {
        dialog = std::make_unique<QProgressDialog>(dialogOwner());
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setRange(0, 0);  // how many steps there are is not known
        dialog->setAutoReset(false);
        dialog->setAutoClose(false);
        dialog->setMinimumDuration(1000);  // milliseconds
        dialog->setValue(0);               // the work starts now
        // Escape that reaches the dialog itself rather than its Escape shortcut (typed before the
        // window system has made it the active window) rejects it, and Qt then hides it without a
        // cancel: every way of closing it cancels the work.
        QObject::connect(dialog.get(), &QDialog::rejected, dialog.get(), &QProgressDialog::cancel);
    }

    bool step(int step) override {
        if (dialog) dialog->setLabelText(format.arg(step));
        const bool shown = dialog && dialog->isVisible();
        QCoreApplication::processEvents(shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !dialog || !dialog->wasCanceled();
    }

private:
    QString format;
    std::unique_ptr<QProgressDialog> dialog;
};

class QtDialogs : public DialogSeam {
public:
    void msgBox(const QString& text) override {
        MessageBox box;
        box.setText(displayLines(text));
        box.exec();
    }

    DialogButton showMessageDialog(const MessageDialog& dialog) override {
        MessageBox box;
        static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                                  QMessageBox::Critical, QMessageBox::Question};
        box.setIcon(dialog.Icon >= 0 && dialog.Icon <= 3 ? icons[dialog.Icon] : QMessageBox::NoIcon);
        box.setText(displayLines(dialog.Message));
        box.setInformativeText(displayLines(dialog.Explanation));
        QPushButton* action = box.addButton(dialog.ActionButtonCaption, QMessageBox::AcceptRole);
        QPushButton* cancel = nullptr;
        QPushButton* alternate = nullptr;
        if (dialog.AlternateActionButtonVisible)
            alternate = box.addButton(dialog.AlternateActionButtonCaption, QMessageBox::DestructiveRole);
        if (dialog.CancelButtonVisible) {
            cancel = box.addButton(dialog.CancelButtonCaption, QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
        }
        box.setDefaultButton(action);
        box.exec();
        if (cancel && box.clickedButton() == cancel) return DialogButton::Cancel;
        if (alternate && box.clickedButton() == alternate) return DialogButton::AlternateAction;
        return DialogButton::Action;
    }

    QString openFile(const QString& fileType) override {
        // The database file has no extension: the filter names the type and shows every file.
        const QString filter = fileType.isEmpty() ? QString() : fileType + " (*)";
        return QFileDialog::getOpenFileName(dialogOwner(), QString(), QString(), filter);
    }

    std::optional<Color> selectColor(const Color& initial, const QString& prompt) override {
        const QColor chosen = QColorDialog::getColor(initial, dialogOwner(), prompt);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    }

    bool pageSetup(PrinterSetup& setup) override {
        QPrinter printer;
        printer.setPageLayout(setup.layout);
        QPageSetupDialog dialog(&printer, dialogOwner());
        if (dialog.exec() != QDialog::Accepted) return false;
        setup.layout = printer.pageLayout();
        return true;
    }

    bool printerDialog(QPrinter& printer) override {
        QPrintDialog dialog(&printer, dialogOwner());
        return dialog.exec() == QDialog::Accepted;
    }

    bool showURL(const QString& url) override {
        return QDesktopServices::openUrl(QUrl(url));
    }

    std::unique_ptr<Progress> progress(const QString& format) override {
        return std::make_unique<ProgressDialog>(format);
    }
};

}  // namespace

DialogSeam& qtDialogs() {
    static QtDialogs real;
    return real;
}

// While a dialog asks the user, the command that asks is not busy.
void MsgBox(const QString& text) {
    WaitForUser wait;
    dialogs().msgBox(text);
}
DialogButton ShowModal(const MessageDialog& dialog) {
    WaitForUser wait;
    return dialogs().showMessageDialog(dialog);
}
QString GetOpenFolderItem(const QString& fileType) {
    WaitForUser wait;
    return dialogs().openFile(fileType);
}
std::optional<Color> SelectColor(const Color& initial, const QString& prompt) {
    WaitForUser wait;
    return dialogs().selectColor(initial, prompt);
}

QString displayLines(const QString& text) {
    QString shown = text;
    shown.replace("\r\n", "\n");
    shown.replace(CR, QChar('\n'));
    return shown;
}
