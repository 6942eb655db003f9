// A one-line label that never asks for more room than its layout gives it:
// a text too long for its width ends in "…", the whole text in its tooltip.
// The sheet's status line is one, so a long report cannot widen the window.
#pragma once

#include <QLabel>

namespace stampa {

class CElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit CElidedLabel(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    QString FullText() const { return full_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Elide();

    QString full_;
};

}  // namespace stampa
