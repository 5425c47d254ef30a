// The printed purchase order or request for quotation, its PDF and its e-mail to supplier contacts.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kiv::purchasing::pedidos {

// The report format for the company's value mask; nothing for a mask outside the four known.
[[nodiscard]] std::optional<QString> formatoDaMascara(const QString& mascara);

class ImpressaoOrdem {
public:
    // Loads "relatorios/personalizados/ordem_compra.fr3" when present, else the standard one, and
    // fills it for the order and the printing supplier. Throws ReportError.
    ImpressaoOrdem(platform::db::Connection& conexao, const QString& pastaPrograma, int idOrdem, int fornecedor,
                   const QImage& logo = {});
    ~ImpressaoOrdem();
    ImpressaoOrdem(const ImpressaoOrdem&) = delete;
    ImpressaoOrdem& operator=(const ImpressaoOrdem&) = delete;

    [[nodiscard]] platform::report::Report& relatorio() { return *m_relatorio; }
    void exportaPdf(const QString& caminho);

private:
    platform::db::Query m_itens;
    platform::db::Query m_empresa;
    platform::db::Query m_fornecedor;
    std::unique_ptr<platform::report::DatasetDataSource> m_dsItens;
    std::unique_ptr<platform::report::DatasetDataSource> m_dsEmpresa;
    std::unique_ptr<platform::report::DatasetDataSource> m_dsFornecedor;
    std::unique_ptr<platform::report::Report> m_relatorio;
};

struct ContatoFornecedor {
    QString nome;
    QString cargo;
    QString email;
    bool enviar = false; // the picker's mark "SIM"
};

[[nodiscard]] QList<ContatoFornecedor> contatosFornecedor(platform::db::Connection& c, int fornecedor);

// One e-mail per marked contact, each with "ordem_compra.pdf" made again just before it, written in
// `pastaTrabalho`. Returns the error that ended the loop ("Erro ao enviar OC ..."), empty when none.
using EnviaEmail = std::function<void(const QString& para, const QString& assunto, const QString& corpo,
                                      const QStringList& anexos)>;
[[nodiscard]] QString enviaOrdem(platform::db::Connection& c, const QString& pastaPrograma, const QString& pastaTrabalho,
                                 int idOrdem, const QList<ContatoFornecedor>& contatos, const EnviaEmail& envia,
                                 const QImage& logo = {});

} // namespace kiv::purchasing::pedidos
