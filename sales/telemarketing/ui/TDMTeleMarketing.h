// The agenda shared by the telemarketing windows for the run: whichever window loads it replaces
// its rows for the others; its current row is the customer the panels and dialogs act on.
#pragma once

#include "sales/telemarketing/Agenda.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace kiv::platform::db {
class Dataset;
}
namespace kiv::platform::report {
class ReportDocument;
}

namespace kiv::sales::telemarketing::ui {

struct TDMTeleMarketing {
    QList<Linha> qryConsultaClientes;
    int atual = -1;
    void carrega(QList<Linha> linhas)
    {
        qryConsultaClientes = std::move(linhas);
        atual = qryConsultaClientes.isEmpty() ? -1 : 0;
    }
    [[nodiscard]] const Linha* corrente() const
    {
        return atual >= 0 && atual < qryConsultaClientes.size() ? &qryConsultaClientes[atual] : nullptr;
    }
    [[nodiscard]] int idCliente() const { return corrente() ? inteiro(*corrente(), QStringLiteral("id_cliente")) : 0; }
    bool posiciona(int idCliente)
    {
        for (int i = 0; i < qryConsultaClientes.size(); ++i)
            if (inteiro(qryConsultaClientes[i], QStringLiteral("id_cliente")) == idCliente) {
                atual = i;
                return true;
            }
        return false;
    }
};

// What the telemarketing windows ask of the program.
struct ServicosTelemarketing {
    Connection* conn = nullptr;
    std::shared_ptr<TDMTeleMarketing> dm;
    Relogio relogio;
    std::function<int()> idUsuario;
    std::function<bool(const QString& programa, const QString& coluna)> temPermissao;
    std::function<bool(const QString& coluna)> liberacao;   // a right of "B0100", or a supervisor's release
    std::function<void(const QString& titulo, const QString& texto)> alerta;
    std::function<bool(const QString& titulo, const QString& pergunta)> confirma;   // OK / Cancel
    std::function<bool(const QString& titulo, const QString& pergunta)> simNao;     // Yes / No, No the default
    std::function<void(const QString& classe, QWidget*)> abreJanela;   // another window, modally
    // The customer register, modally, on that customer; false (nothing opened) when it is already showing.
    std::function<bool(int idCliente, QWidget*)> cadastroCliente;
    std::function<int(QWidget*)> consultaProduto;   // the product look-up: the chosen id, 0 for none
    std::function<int(QWidget*)> consultaCliente;   // the customer look-up: the chosen id, 0 for none
    std::function<void(const platform::db::Dataset&)> exporta;        // the spreadsheet export
    std::function<void(const QString& titulo, const QStringList& linhas, QWidget*)> mostraRelatorio;
    std::function<void(platform::report::ReportDocument&, QWidget*)> mostraReport;   // the report engine's preview
    std::function<int(QDialog&)> executa;   // shows a dialog modally; tests answer it in place
    std::function<void()> ligaAvisos;       // switches the main data module's notice timer on
    // Runs a long load behind the busy overlay with the other windows disabled, also on failure.
    std::function<void(const std::function<void()>&)> ocupado;
    void trabalha(const std::function<void()>& f) const { ocupado ? ocupado(f) : f(); }

    [[nodiscard]] Visao visao(const VendedorUsuario& v) const
    {
        return {temPermissao && temPermissao(QStringLiteral("B0300"), QStringLiteral("master")), v.codigo};
    }
    int mostra(QDialog& d) const { return executa ? executa(d) : d.exec(); }
    void avisa(const QString& titulo, const QString& texto) const
    {
        if (alerta)
            alerta(titulo, texto);
    }
};

} // namespace kiv::sales::telemarketing::ui
