// What the windows of this share use of the program: the connections, dialogs, user and rights,
// the report preview, the window registry, the NF-e component and the local folders.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace kiv::fiscal::nfe {
class TZUDaNFe;
}
namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::report {
class ReportDocument;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::purchasing::custos::ui {

struct ServicosCustos {
    platform::db::Connection* conn = nullptr;   // the main connection
    platform::db::Connection* logs = nullptr;   // the second connection: log rows stay whatever the main one does
    platform::ui::DialogService* dialogs = nullptr;
    std::function<bool(const QString& codigo, const QString& coluna)> temPermissao;
    std::function<QString()> usuario;           // qryLogin's NOME
    QString pastaPrograma;                      // with its trailing "/"
    std::function<void(platform::report::ReportDocument& relatorio, QWidget* pai)> mostraRelatorio;
    // The registry's window of that class (created on first use, kept), or null.
    std::function<QDialog*(const QString& classe)> janela;
    // The program's NF-e component.
    std::function<fiscal::nfe::TZUDaNFe&()> nfe;
    std::function<QString()> pastaDownloadNfe;  // the local settings' NF-e download folder
    std::function<QString()> pastaFotos;        // the local settings' photo folder
    // The busy window around long work: true shows it, false closes it.
    std::function<void(bool)> ocupado;
    // The import of a supplier's NF-e XML into a new incoming invoice, its items and instalments, in
    // a transaction of its own (path, origin "XML" or "SEFAZ", the DIFAL choice): the new invoice's
    // id, 0 when it did not import (it has told the user why), and the text it checked.
    struct NfImportada {
        int id = 0;
        QString xml;
    };
    std::function<NfImportada(const QString& caminho, const QString& origem, const QString& difal)> importaXml;
};

} // namespace kiv::purchasing::custos::ui
