// "每张小票自动打印": the printer's automatic top and bottom logos, opened from
// the print page with NV graphics chosen. Each is one of the NV graphics the
// printer holds (with the logo's name where Stampa knows it) or "无", with an
// alignment; the top logo may print at power-on too. Set sends what changed.
#pragma once

#include <QDialog>

#include "transfer/auto_logo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace stampa {

class Session;

class CAutoLogoDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CAutoLogoDialog(Session& session, QWidget* parent = nullptr);

    void OnSet();
    QString CurrentText() const;

  private:
    void FillKeys(QComboBox* combo, const std::optional<AutoLogoSetting>& held);
    void ShowView(const AutoLogoView& view);
    std::optional<AutoLogoSetting> Chosen(const QComboBox* key, const QComboBox* align,
                                          int lines) const;

    Session& session_;
    AutoLogoView view_;
    QComboBox* topKey_;
    QComboBox* topAlign_;
    QCheckBox* powerOn_;
    QComboBox* bottomKey_;
    QComboBox* bottomAlign_;
    QLabel* current_;
    QPushButton* set_;
};

}  // namespace stampa
