#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "ui/report_printer.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

// The layout editor (objectName "frm_report_design"). The tree "treLayout"
// holds the page, every band (title, page header, column header, each
// group's header, detail, each group's footer, summary, page footer) and
// the items of each band; the panel beside it edits the selected node:
//  - page: cboPageSize, spnPageWidth, spnPageHeight, cboOrientation,
//    spnMarginLeft/Top/Right/Bottom, cboDefaultFont, spnDefaultSize;
//  - band: spnBandHeight, and for a group's bands cboGroupField,
//    chkNewPage, chkRepeatHeader;
//  - item: cboType, txtText, cboField, cboAggregate, cboFormat, spnX, spnY,
//    spnWidth, spnHeight, cboFontFamily, spnFontSize, chkBold, chkItalic
//    (partly checked: as the layout's font), cboAlign, cboVAlign, chkWrap,
//    spnLineWidth, txtFile.
// cboNewItem with cmdAddItem adds an item of the chosen type to the selected
// band, cmdRemoveItem removes the selected item, cmdAddGroup adds an
// innermost group and cmdRemoveGroup removes the selected group; cmdPreview
// previews the layout filled with the current data, cmdSave writes the file,
// cmdExit closes (asking about unsaved changes).
class ReportDesigner : public QDialog {
  Q_OBJECT
public:
  // Edits the layout file at path; with no file there it starts a new
  // layout that save() creates. data fills the preview and offers its
  // columns for binding. Throws platform::ReportError when the file exists
  // but cannot be read.
  ReportDesigner(const QString& path, platform::ReportData data, common::Prompter& prompter,
                 QWidget* parent = nullptr);

  [[nodiscard]] const platform::ReportLayout& layout() const { return m_layout; }
  [[nodiscard]] QString path() const { return m_path; }
  [[nodiscard]] bool isModified() const { return m_modified; }

  // Checks the layout and writes it to its file through a QSaveFile (the
  // folder is created when missing); false after a stop message when it is
  // incomplete or cannot be written.
  bool save();
  // Shows the layout as it stands filled with the data; a stop message when
  // it cannot be filled.
  void preview();

  // Closes the window; with unsaved changes it first asks whether to save
  // them (Cancel, or a failed save, keeps it open).
  void done(int result) override;

protected:
  // Shows the pages; the desktop's print preview unless overridden.
  virtual void showPreview(const platform::ReportRenderer& renderer);

private:
  enum class Node { Page, Band, Item };
  enum class Slot { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
  struct Selection {
    Node node = Node::Page;
    Slot slot = Slot::Detail;
    int level = 0; // group level of a group band
    int item = -1; // item index in its band
  };

  void buildUi();
  void rebuildTree(const Selection& select);
  QTreeWidgetItem* addBandNode(Slot slot, int level);
  [[nodiscard]] QString itemLabel(const platform::ReportItem& item) const;
  [[nodiscard]] Selection selection() const;
  [[nodiscard]] platform::ReportBand& band(Slot slot, int level);
  [[nodiscard]] platform::ReportItem* currentItem();
  [[nodiscard]] platform::ReportGroup* currentGroup();
  [[nodiscard]] QStringList fieldChoices() const;

  void showSelection();
  void pageEdited();
  void bandEdited();
  void itemEdited();
  void addItem();
  void removeItem();
  void addGroup();
  void removeGroup();
  void markModified();
  void refreshCurrentLabel();

  QString m_path;
  platform::ReportData m_data;
  common::Prompter& m_prompter;
  platform::ReportLayout m_layout;
  bool m_modified = false;
  bool m_loading = false;

  QTreeWidget* m_tree = nullptr;
  QStackedWidget* m_pages = nullptr;

  QComboBox* m_pageSize = nullptr;
  QDoubleSpinBox* m_pageWidth = nullptr;
  QDoubleSpinBox* m_pageHeight = nullptr;
  QComboBox* m_orientation = nullptr;
  QDoubleSpinBox* m_margins[4] = {};
  QComboBox* m_defaultFont = nullptr;
  QDoubleSpinBox* m_defaultSize = nullptr;

  QDoubleSpinBox* m_bandHeight = nullptr;
  QComboBox* m_groupField = nullptr;
  QCheckBox* m_newPage = nullptr;
  QCheckBox* m_repeatHeader = nullptr;

  QComboBox* m_type = nullptr;
  QLineEdit* m_text = nullptr;
  QComboBox* m_field = nullptr;
  QComboBox* m_aggregate = nullptr;
  QComboBox* m_format = nullptr;
  QDoubleSpinBox* m_geometry[4] = {};
  QComboBox* m_fontFamily = nullptr;
  QDoubleSpinBox* m_fontSize = nullptr;
  QCheckBox* m_bold = nullptr;
  QCheckBox* m_italic = nullptr;
  QComboBox* m_align = nullptr;
  QComboBox* m_valign = nullptr;
  QCheckBox* m_wrap = nullptr;
  QDoubleSpinBox* m_lineWidth = nullptr;
  QLineEdit* m_file = nullptr;

  QComboBox* m_newItem = nullptr;
  QPushButton* m_removeItem = nullptr;
  QPushButton* m_removeGroup = nullptr;
};

// Opens the editor on the job's layout, <root>/<job.folder>/<job.layout>.json,
// previewing with the job's data, and runs it until it is closed. Refuses a
// user who is no administrator, and a layout file that cannot be read, with
// a stop message and false; true once the editor was shown.
bool editReportLayout(const common::Session& session, common::Prompter& prompter, const QString& root,
                      const ReportJob& job, QWidget* parent = nullptr);

} // namespace ui
