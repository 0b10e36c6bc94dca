#pragma once

#include "capture/picture_files.h"
#include "platform/imaging.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

class QDialog;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;

namespace hc::app {
class Machine;
class Settings;
}

namespace hc::capture {
class FileFlusher;
}

namespace hc::ui {

class ControlFactory;
class DiagnosisPage;
class HintLabel;
class Prompter;

// The picture list of the 诊断 page (截图超级列表框): every stored capture as a
// thumbnail, in the order stored, with its menu, the three buttons, the viewer
// window, the patient-folder window and the drag of a picture onto the report.
// The pictures live as files in the pictures folder on the desktop.
class PictureListPanel : public QObject {
    Q_OBJECT
public:
    // The pictures folder "超声检查图片" is made on the machine's desktop; the
    // machine's clock names the pictures.
    PictureListPanel(const ControlFactory& factory, DiagnosisPage* page, app::Settings& settings,
        const app::Machine& machine, Prompter& prompter, HintLabel* hint, QObject* parent = nullptr);
    ~PictureListPanel() override;

    std::filesystem::path picturesFolder() const;

    // Saves a captured picture and appends it to the list. False (with a message)
    // when the file could not be written.
    bool store(const platform::RgbImage& picture, capture::NoteRule rule);

    int count() const { return static_cast<int>(m_items.size()); }
    std::filesystem::path pathAt(int i) const { return m_items[std::size_t(i)].path; }
    int selectedItem() const { return m_selected; }
    QListWidget* list() const { return m_list; }
    QMenu* menu() const { return m_menu; }
    int thumbnailSide() const { return m_side; }

    // The list operations of the menu and the buttons.
    enum class Range { Item, UpToItem, All };
    void remove(Range range, bool deleteFiles);
    enum class MoveMode { All, UpToItem, FromItem };
    void openOwnerWindow(MoveMode mode);
    void openViewer(int item);

    // The start-up warning when the pictures folder has grown large.
    void warnIfFolderLarge(int localHour);

signals:
    // A picture dragged from the list was released outside it, at this screen point.
    void pictureReleased(const QString& path, const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        std::filesystem::path path;
        QIcon thumbnail;
    };
    // The cell of one thumbnail with its caption; across the list it takes what the view leaves.
    void fitCells();
    void appendItem(const Item& item);
    void rebuild();
    void removeRange(int first, int last, bool deleteFiles);
    bool acceptOwnerName(QDialog& dialog, MoveMode mode, const QString& typed);

    const ControlFactory& m_factory;
    DiagnosisPage* m_page;
    app::Settings& m_settings;
    const app::Machine& m_machine;
    Prompter& m_prompter;
    HintLabel* m_hint;
    // Forces stored pictures to the disk after the press is answered.
    std::unique_ptr<capture::FileFlusher> m_flusher;
    int m_side;
    std::vector<Item> m_items;
    int m_selected = -1;
    QListWidget* m_list;
    // The list's viewport as filtered: the filter never asks the list, which
    // may be half destroyed when its viewport's last events arrive.
    QObject* m_listViewport = nullptr;
    QMenu* m_menu;
    QWidget* m_viewer = nullptr;
    QString m_viewerPath;
    // Drag from the list.
    QString m_pressedPath;
    bool m_pressedOnItem = false;
    bool m_dragging = false;
};

} // namespace hc::ui
