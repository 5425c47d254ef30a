#include "server-agent/ui/TfrmAlerta_Atualizacao.h"

#include "server-agent/AgenteServidor.h"
#include "server-agent/ui/HtmlParaRichEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kiv::server_agent::ui {

TfrmAlerta_Atualizacao::TfrmAlerta_Atualizacao(TDMServidor& dm, const GanchosAtualizar& ganchos, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_ganchos(ganchos)
{
    setObjectName(QStringLiteral("frmAlerta_Atualizacao"));
    setWindowTitle(QStringLiteral("Atualização Disponível"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    avisa = [this](const QString& m) { QMessageBox::information(this, windowTitle(), m); };
    encerra = [] { QCoreApplication::quit(); };
    pasta = QDir::currentPath();
    auto* lay = new QVBoxLayout(this);
    lblVersao = new QLabel(this);
    lblVersao->setAlignment(Qt::AlignCenter);
    QFont negrito = lblVersao->font();
    negrito.setBold(true);
    lblVersao->setFont(negrito);
    redAlteracoes = new QTextEdit(this);
    redAlteracoes->setReadOnly(true);
    auto* baixo = new QHBoxLayout();
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmAlerta_Atualizacao::btnAtualizarClick);
    edtDias = new QLineEdit(QStringLiteral("7"), this);
    edtDias->setMaximumWidth(40);
    btnAdiar = new QPushButton(QStringLiteral("Adiar"), this);
    connect(btnAdiar, &QPushButton::clicked, this, &TfrmAlerta_Atualizacao::btnAdiarClick);
    baixo->addWidget(btnAtualizar);
    baixo->addStretch();
    baixo->addWidget(new QLabel(QStringLiteral("Adiar por "), this));
    baixo->addWidget(edtDias);
    baixo->addWidget(new QLabel(QStringLiteral("dias"), this));
    baixo->addWidget(btnAdiar);
    lay->addWidget(lblVersao);
    lay->addWidget(redAlteracoes, 1);
    lay->addLayout(baixo);
    resize(560, 420);
}

void TfrmAlerta_Atualizacao::mostraVersao(const shell::VersaoLiberada& versao)
{
    lblVersao->setText(shell::textoVersaoLiberada(versao));
    html_para_richedit(versao.alteracoes, *redAlteracoes);
}

void TfrmAlerta_Atualizacao::btnAdiarClick()
{
    if (!adia(m_dm.arquivoIni(), m_dm.relogio(), edtDias->text())) {
        avisa(QStringLiteral("'%1' não é um número inteiro válido").arg(edtDias->text()));
        return;
    }
    accept();
}

void TfrmAlerta_Atualizacao::btnAtualizarClick()
{
    GanchosAtualizar g = m_ganchos;
    g.avisa = avisa;
    if (atualizar(m_dm.conLocal, pasta, g) != ResultadoAtualizar::Iniciado)
        return;
    accept();
    encerra();
}

} // namespace kiv::server_agent::ui
