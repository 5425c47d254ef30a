/*
 * Registers a product quickly from a description and a price. Each showing resets the fields and
 * the remembered id; leaving the price field normalises its text. Saving reads the company
 * settings, fills a CadastroRapido and hands it to cadastroRapido, which does the checks and the
 * writing and returns the new id through m_novo. A refused save keeps the window open with the
 * typed text, and the caller reads novoProduto after an Ok result.
 */
#include "registers/produtos/ui/TfrmCad_Prod_Temp.h"

#include "platform/db/Query.h"
#include "platform/decimal/Decimal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/produtos/LinhasEstoque.h"
#include "shell/Tdmgeral.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;

namespace {

// The typed price with the local separator; 0 when it cannot be read.
platform::Decimal precoDigitado(const QString& texto)
{
    // The comma is the decimal mark, so "12,50" is read as 12.5, and blanks around the text are
    // dropped first. Empty or unreadable text becomes 0 instead of an error, leaving the refusal
    // to cadastroRapido.
    return platform::Decimal::tryParse(texto.trimmed(), QLatin1Char(',')).value_or(platform::Decimal(0));
}

} // namespace

TfrmCad_Prod_Temp::TfrmCad_Prod_Temp(shell::ui::CadastroContext context, std::function<QDateTime()> agora,
                                     QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context)), m_agora(std::move(agora))
{
    setObjectName(QStringLiteral("frmCad_Prod_Temp"));
    setWindowTitle(QStringLiteral("Cadastro de produtos temporário"));
    setEnterAsTab(true);
    auto* grid = new QGridLayout(this);
    edtDescricao = new Edit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setCharCase(CharCase::Upper);
    edtPreco = new Edit(this);
    edtPreco->setObjectName(QStringLiteral("edtPreco"));
    edtPreco->setAlignment(Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Descrição"), this), 0, 0);
    grid->addWidget(edtDescricao, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Preço"), this), 0, 1);
    grid->addWidget(edtPreco, 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    auto* botoes = new QHBoxLayout;
    btnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    botoes->addStretch(1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnCancela);
    grid->addLayout(botoes, 2, 0, 1, 2);
    onExit(edtPreco, [this] { edtPrecoExit(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnGravarClick(); }); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCancelaClick(); }); });
    resize(520, 120);
}

void TfrmCad_Prod_Temp::FormShow()
{
    // The same window object can be shown again, so the result and the id of an earlier save are
    // cleared; otherwise novoProduto would still name the previous product after a cancel.
    setModalResult(ModalResult::None);
    m_novo = 0;
    edtDescricao->clear();
    edtPreco->setText(QStringLiteral("0,00"));
    edtDescricao->setFocus();
}

void TfrmCad_Prod_Temp::edtPrecoExit()
{
    // Rewrites the text from the parsed value, so the user sees what will be saved: unreadable
    // text turns into zero here, before the save.
    edtPreco->setText(precoDigitado(edtPreco->text()).format(u"0.00"));
}

void TfrmCad_Prod_Temp::btnGravarClick()
{
    // The button's shortcut can fire while the price still has the focus, before its exit handler
    // has run, so the price is normalised here too.
    edtPrecoExit();
    platform::db::Query empresa(m_context.dmgeral.UniConnection1,
                                QStringLiteral("select * from empresa order by 1 limit 1"));
    empresa.open();
    auto coluna = [&empresa](const char* nome) {
        // An empty company table or an absent column gives an empty string, which makes both
        // comparisons with "SIM" and "SIMPLES" below false.
        const platform::db::Field* f = empresa.isEmpty() ? nullptr : empresa.findField(QString::fromLatin1(nome));
        return f ? f->asString().trimmed() : QString();
    };
    CadastroRapido c;
    c.descricao = edtDescricao->text().trimmed();
    c.preco = precoDigitado(edtPreco->text());
    c.autonumera = coluna("autonumera") == QStringLiteral("SIM");
    c.simples = coluna("regime_fed") == QStringLiteral("SIMPLES");
    c.agora = m_agora ? m_agora() : QDateTime::currentDateTime();
    // The two refusals return without setting a modal result, so the window stays open for
    // correction. Only Gravado goes on to Ok.
    switch (cadastroRapido(m_context.dmgeral.UniConnection1, c, &m_novo)) {
    case ResultadoCadastroRapido::Invalido:
        m_context.dialogs.showMessage(QStringLiteral("Descrição e/ou valor invalido(s)"));
        return;
    case ResultadoCadastroRapido::DescricaoExiste:
        m_context.dialogs.showMessage(QStringLiteral("Já existe um produto com essa descrição"));
        return;
    case ResultadoCadastroRapido::Gravado:
        break;
    }
    setModalResult(ModalResult::Ok);
}

void TfrmCad_Prod_Temp::btnCancelaClick()
{
    // Nothing is written on this path, and novoProduto keeps the 0 that FormShow gave it unless a
    // save has succeeded since.
    setModalResult(ModalResult::Cancel);
}

} // namespace kiv::registers::produtos::ui
