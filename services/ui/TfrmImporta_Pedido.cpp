#include "services/ui/TfrmImporta_Pedido.h"

#include "platform/ui/DialogService.h"
#include "sales/telefone/ui/EscolhaPedido.h"
#include "services/ui/FichaOficina.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kiv::services::ui {

TfrmImporta_Pedido::TfrmImporta_Pedido(ContextoOS contexto, QWidget* parent)
    : platform::ui::BaseWindow(parent), m_contexto(std::move(contexto))
{
    setObjectName(QStringLiteral("frmImporta_Pedido"));
    setWindowTitle(QStringLiteral("Importa Pedido"));
    setKeyPreview(true);
    setEnterAsTab(true);
    buildUi();
}

void TfrmImporta_Pedido::buildUi()
{
    edtNum_Pedido = new QLineEdit(this);
    edtNum_Pedido->setObjectName(QStringLiteral("edtNum_Pedido"));
    btnPedidos = reticencias(this, "btnPedidos");
    cbb1 = new QComboBox(this);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->addItems({os::kNovaOs, os::kAtualizarOs});
    btnSeleciona = new QPushButton(QStringLiteral("&Seleciona"), this);
    btnSeleciona->setObjectName(QStringLiteral("btnSeleciona"));
    btnCancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    auto* g = new QGridLayout(this);
    poe(g, 0, 0, QStringLiteral("Nº Pedido"), comBotao(this, edtNum_Pedido, btnPedidos), 1, edtNum_Pedido);
    poe(g, 0, 1, QStringLiteral("Opção"), cbb1);
    g->addWidget(btnSeleciona, 4, 0);
    g->addWidget(btnCancela, 4, 1);
    aoClicar(this, btnPedidos, &TfrmImporta_Pedido::btnPedidosClick);
    aoClicar(this, btnSeleciona, &TfrmImporta_Pedido::btnSelecionaClick);
    aoClicar(this, btnCancela, &TfrmImporta_Pedido::btnCancelaClick);
}

void TfrmImporta_Pedido::abre(int idOs, const QString& versaoOs, bool temPecas)
{
    m_idOs = idOs;
    m_versao = versaoOs;
    m_temPecas = temPecas;
    FormShow();
}

void TfrmImporta_Pedido::FormShow()
{
    m_importacao.reset();
    edtNum_Pedido->clear();
    if (m_contexto.pedidoEmAtendimento)
        if (const auto n = m_contexto.pedidoEmAtendimento(); n && *n > 0)
            edtNum_Pedido->setText(QString::number(*n));
    edtNum_Pedido->setFocus();
}

void TfrmImporta_Pedido::btnPedidosClick()
{
    if (!m_contexto.cadastro.janela)
        return;
    if (const auto n = sales::telefone::ui::escolhePedido(m_contexto.cadastro.janela(QStringLiteral("TfrmConsulta_Pedidos"))))
        edtNum_Pedido->setText(QString::number(*n));
}

void TfrmImporta_Pedido::btnSelecionaClick()
{
    const auto r = os::importaPedido(m_contexto.cadastro.dmgeral.UniConnection1, edtNum_Pedido->text(), cbb1->currentText(), m_idOs,
                                     m_versao, m_temPecas);
    if (!r.ok()) {
        if (r.titulo.isEmpty())
            m_contexto.cadastro.dialogs.showMessage(r.mensagem);
        else
            m_contexto.cadastro.dialogs.alert(r.titulo, r.mensagem);
        return;
    }
    m_importacao = r.importacao;
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmImporta_Pedido::btnCancelaClick() { close(); }

bool TfrmImporta_Pedido::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

} // namespace kiv::services::ui
