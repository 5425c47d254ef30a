/*
 * Turns a TEF question into a configured operator window, runs it modally and translates the
 * dialog result into the caller's reference parameters. Each routine narrows the generic QDialog
 * with windowAs, and a null result means that no window is run. Settings go in before exec,
 * because the windows read them while being shown.
 */
#include "payments/tef/ui/PerguntasTEF.h"

#include "payments/tef/ui/TFormExibeMensagem.h"
#include "payments/tef/ui/TFormObtemCampo.h"
#include "payments/tef/ui/TfrmMenutef.h"
#include "platform/ui/TypedWindow.h"

#include <QLineEdit>
#include <QPushButton>

namespace kiv::payments::tef::ui {

TTipoCampo tipoCampoTEF(const TZUDaTEFAPIDefinicaoCampo& definicao, bool& somenteLeitura)
{
    somenteLeitura = false;
    const QString& mascara = definicao.MascaraDeCaptura;
    // The mask is tested before the entry type. "@.@@@,@@" also contains "@,@@", so a numeric
    // field with that mask would end up as decimal if the switch came first.
    if (mascara.contains(QLatin1String("R$")) || mascara.contains(QLatin1String("@.@@@,@@"))
        || mascara.contains(QLatin1String("@@@@@@,@@")))
        return TTipoCampo::tcoCurrency;
    switch (definicao.TipoDeEntrada) {
    case TZUDaTEFAPITiposEntrada::tedApenasLeitura:
        somenteLeitura = true;
        return TTipoCampo::tcoString;
    case TZUDaTEFAPITiposEntrada::tedNumerico:
        // Only shorter masks get this far: "@@,@@" is decimal, while a numeric field without
        // "@,@@" takes plain digits.
        return mascara.contains(QLatin1String("@,@@")) ? TTipoCampo::tcoDecimal : TTipoCampo::tcoNumeric;
    case TZUDaTEFAPITiposEntrada::tedAlfabetico:
        return TTipoCampo::tcoAlfa;
    case TZUDaTEFAPITiposEntrada::tedAlfaNum:
        return TTipoCampo::tcoAlfaNum;
    default:
        return TTipoCampo::tcoString;
    }
}

void exibeMensagem(QDialog* janela, const QString& mensagem, int milissegundos)
{
    if (auto* w = platform::ui::windowAs<TFormExibeMensagem>(janela)) {
        w->setMensagem(mensagem);
        w->TempoEspera = milissegundos;
        w->exec();
    }
}

void perguntaCampo(QDialog* janela, const TZUDaTEFAPIDefinicaoCampo& definicao, QString& resposta, bool& cancelado)
{
    auto* w = platform::ui::windowAs<TFormObtemCampo>(janela);
    if (!w)
        return;
    w->setTitulo(definicao.TituloPergunta);
    w->TamanhoMaximo = definicao.TamanhoMaximo;
    w->TamanhoMinimo = definicao.TamanhoMinimo;
    w->setResposta(definicao.ValorInicial);
    w->setOcultar(definicao.OcultarDadosDigitados);
    w->setMascara(definicao.MascaraDeCaptura);
    // The caller gets an answer and a cancelled flag, with no way to express "back".
    w->btVoltar->setVisible(false);
    bool somenteLeitura = false;
    w->TipoCampo = tipoCampoTEF(definicao, somenteLeitura);
    if (somenteLeitura)
        w->edtResposta->setReadOnly(true);
    cancelado = w->exec() != QDialog::Accepted;
    // Written even after a cancel, so callers must look at cancelado before using it.
    resposta = w->Resposta();
}

void perguntaMenu(QDialog* janela, const QString& titulo, const QStringList& opcoes, int& itemSelecionado)
{
    auto* w = platform::ui::windowAs<TfrmMenutef>(janela);
    if (!w) {
        itemSelecionado = -1;
        return;
    }
    w->setTitulo(titulo);
    w->setOpcoes(opcoes);
    // Digit shortcuts are on when the first option starts with "1 - ". opcoes needs at least one
    // entry, since first() is read without a check.
    w->UsaTeclasDeAtalho = opcoes.first().left(4) == QLatin1String("1 - ");
    w->setItemSelecionado(itemSelecionado);
    const int resultado = w->exec();
    if (resultado == QDialog::Accepted)
        itemSelecionado = w->ItemSelecionado();
    else if (resultado == kResultadoVoltar)
        itemSelecionado = -2;
    else
        itemSelecionado = -1;
}

} // namespace kiv::payments::tef::ui
