// The TEF operator questions as the other areas ask them: the program's registry hands out a new
// operator window; these routines are the only place that knows the windows' classes.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"

#include <QString>
#include <QStringList>

class QDialog;

namespace kiv::payments::tef::ui {

enum class TTipoCampo { tcoString, tcoNumeric, tcoCurrency, tcoAlfa, tcoAlfaNum, tcoDecimal };

// The field kind of the entry window for a TEF field question; `somenteLeitura` is set for a read-only field.
[[nodiscard]] TTipoCampo tipoCampoTEF(const TZUDaTEFAPIDefinicaoCampo& definicao, bool& somenteLeitura);

// The timed message window (TFormExibeMensagem): shows `mensagem` for `milissegundos`; nothing when
// `janela` is not that window.
void exibeMensagem(QDialog* janela, const QString& mensagem, int milissegundos);

// The field entry (TFormObtemCampo) for one question: the typed answer, `cancelado` unless it was
// confirmed; `cancelado` stays as given when `janela` is not that window.
void perguntaCampo(QDialog* janela, const TZUDaTEFAPIDefinicaoCampo& definicao, QString& resposta, bool& cancelado);

// The menu (TfrmMenutef) of `opcoes`: the chosen index, -2 for "back", -1 when cancelled or when
// `janela` is not that window.
void perguntaMenu(QDialog* janela, const QString& titulo, const QStringList& opcoes, int& itemSelecionado);

} // namespace kiv::payments::tef::ui
