// The invoice search as the program's registry opens it: each kind over the invoices and their transmission
// rows, the refusal of an empty field, and what closes the dialog.
#include "app/JanelasPrograma.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Consulta.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>

using namespace kiv;
using invoicing::telas::ui::TfrmNF_Saida_Consulta;

namespace {

struct Programa {
    shell::testing::BancoTeste banco {QStringLiteral("consulta_nf")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    std::unique_ptr<programa::ContextoJanelas> contexto;

    Programa()
    {
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(), {}, {}, {}, {}, {}, {}});
        programa::registraJanelasPrograma(janelas, *contexto);
        // An NF-e of order 10 sent three times, an NFC-e of order 20 holding the same number 100, and a return
        // (warranty 7) never sent.
        sql("insert into nf_saida (id_nf_saida, num_pedido, modelo, demi) values "
                   "(1, 10, '55', '2026-03-02'), (2, 20, '65', '2026-03-03'), (3, null, '55', '2026-03-04')");
        sql("update nf_saida set num_pedido_devolucao = 7 where id_nf_saida = 3");
        sql("insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 10)");
        sql("insert into nf_saida_envios (id_nf_saida, status, nnf) values "
                   "(1, 'ERRO', 100), (1, 'AUTORIZADA', 101), (1, 'CANCELADA', 101), (2, 'AUTORIZADA', 100)");
    }
    // the test's own rows, as the superuser
    void sql(const char* texto) { banco.sql(texto); }
    TfrmNF_Saida_Consulta& consulta()
    {
        auto* w = dynamic_cast<TfrmNF_Saida_Consulta*>(janelas.instancia(QStringLiteral("TfrmNF_Saida_Consulta")));
        EXPECT_TRUE(w);
        return *w;
    }
};

QList<int> idsDe(TfrmNF_Saida_Consulta& w)
{
    QList<int> ids;
    for (w.qryNf.first(); !w.qryNf.eof(); w.qryNf.next())
        ids.append(w.qryNf.fieldByName(QStringLiteral("id_nf_saida")).asInteger());
    return ids;
}

} // namespace

TEST(ConsultaNF, EachKindFindsItsInvoices)
{
    Programa p;
    auto& w = p.consulta();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Consulta NF"));
    struct Caso {
        QRadioButton* TfrmNF_Saida_Consulta::*tipo;
        const char* texto;
        QList<int> ids;
        const char* titulo;
    };
    const Caso casos[] = {
        // one row per transmission row
        {&TfrmNF_Saida_Consulta::rbPedido, "10", {1, 1, 1}, "Pedido"},
        // through the header's order when no order row links it
        {&TfrmNF_Saida_Consulta::rbPedido, "20", {2}, "Pedido"},
        // an ERRO row's number finds the NF-e, never the NFC-e with the same number
        {&TfrmNF_Saida_Consulta::rbNFe, "100", {1}, "Pedido"},
        {&TfrmNF_Saida_Consulta::rbNFCe, "100", {2}, "Pedido"},
        {&TfrmNF_Saida_Consulta::rbDevolucao, "7", {3}, "Devolução"},
        {&TfrmNF_Saida_Consulta::rbNFe, "555", {}, "Pedido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " " + (w.*c.tipo)->text().toStdString());
        (w.*c.tipo)->setChecked(true);
        w.edtPesquisa->setText(QString::fromLatin1(c.texto));
        w.btnPesquisar->click();
        ASSERT_TRUE(w.qryNf.isActive());
        QList<int> ids = idsDe(w);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(w.grdNf->rowCount(), c.ids.size());
        EXPECT_EQ(w.grdNf->horizontalHeaderItem(1)->text(), QString::fromUtf8(c.titulo));
    }
    // The return never sent: its row has an empty number and status.
    w.qryNf.first();
    EXPECT_TRUE(w.qryNf.fieldByName(QStringLiteral("nnf")).isNull());
    EXPECT_TRUE(w.qryNf.fieldByName(QStringLiteral("status")).isNull());
    EXPECT_TRUE(p.dialogs.calls().isEmpty());
}

TEST(ConsultaNF, RefusalsAndClosing)
{
    Programa p;
    auto& w = p.consulta();
    w.edtPesquisa->clear();
    w.btnPesquisar->click();
    ASSERT_EQ(p.dialogs.calls().size(), 1);
    EXPECT_EQ(p.dialogs.calls().first().title, QStringLiteral("Alerta"));
    EXPECT_EQ(p.dialogs.calls().first().text, QStringLiteral("Digite um número para pesquisar"));
    EXPECT_FALSE(w.qryNf.isActive());

    // Selecionar on an empty result leaves the dialog open.
    w.rbNFe->setChecked(true);
    w.edtPesquisa->setText(QStringLiteral("999"));
    w.btnPesquisar->click();
    w.setResult(-1);
    w.btnSelecionar->click();
    EXPECT_EQ(w.result(), -1);

    // A result, then another kind: the list closes; a new search and Selecionar close with OK on the row chosen.
    w.edtPesquisa->setText(QStringLiteral("10"));
    w.rbPedido->setChecked(true);
    w.btnPesquisar->click();
    EXPECT_EQ(w.grdNf->rowCount(), 3);
    w.rbNFCe->setChecked(true);
    EXPECT_EQ(w.grdNf->rowCount(), 0);
    EXPECT_FALSE(w.qryNf.isActive());
    w.edtPesquisa->setText(QStringLiteral("100"));
    w.btnPesquisar->click();
    w.btnSelecionar->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.qryNf.fieldByName(QStringLiteral("id_nf_saida")).asInteger(), 2);
}
