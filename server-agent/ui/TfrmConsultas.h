// "Consultas": the rows of a scheduled export shown before they are sent; OK sends, Cancela keeps them.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace kiv::platform::db {
class Dataset;
}
namespace kiv::platform::ui {
class DataSource;
class DbGrid;
}

namespace kiv::server_agent::ui {

class TfrmConsultas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsultas(QWidget* parent = nullptr);
    // Shows the rows modally; true for OK.
    bool mostra(platform::db::Dataset& linhas);

    std::function<bool(const QString&)> confirmaSaida;
    QLabel* lblTitulo = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::ui::DataSource* dsConsultas = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kiv::server_agent::ui
