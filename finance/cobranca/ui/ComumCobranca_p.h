// Small pieces the collection windows share: formats, buttons, plain grids and the bank account picker.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::cobranca::ui {

inline QString dinheiro(const platform::Decimal& v) { return v.format(u"#,##0.00"); }
inline QString dataTexto(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// A read-only list: whole rows chosen one at a time, no row numbers.
inline void comoGrade(QTableView* g)
{
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
}

inline QTableWidget* novaGrade(QWidget* parent, const char* nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    comoGrade(g);
    return g;
}

// A push button named `nome` that Enter does not press.
inline QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

inline void celula(QTableWidget* g, int linha, int coluna, const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft)
{
    auto* i = new QTableWidgetItem(texto);
    i->setTextAlignment(alinhamento | Qt::AlignVCenter);
    g->setItem(linha, coluna, i);
}

// The boleto of an account whose bank gives the nosso número ("Resp. Emissão"): made, sent in the remittance, and
// printed once the bank's return has numbered it.
inline const QString kBancoNumera = QStringLiteral(
    "Boleto gerado, sem impressão: nesta conta o banco numera os boletos (\"Resp. Emissão\"). Gere a remessa; o boleto é"
    " impresso com o nosso número que o banco der, depois do retorno.");

// Said where a bank account is needed and none is registered.
inline const QString kSemBancos = QStringLiteral(
    "Nenhum banco cadastrado. Cadastre a conta do banco em \"Arquivos\" > \"Cadastros\" > \"Bancos\".");

// "select * from bancos": key `codigo` in the item data, `banco` shown; nothing chosen at first.
// An empty list says where the accounts are registered.
void carregaBancos(platform::db::Connection& conexao, QComboBox* combo);
// The chosen account's key, 0 when none.
[[nodiscard]] inline int bancoEscolhido(const QComboBox* combo)
{
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

} // namespace kiv::finance::cobranca::ui
