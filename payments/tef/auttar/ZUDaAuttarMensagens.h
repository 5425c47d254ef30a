// The operator texts of the CTFClient library's result codes and of a declined transaction.
#pragma once

#include <QString>

namespace kiv::payments::tef::auttar {

// "Erro CTF: 5 - Transação não autorizada."; a code without a text names the library.
[[nodiscard]] QString MensagemErroCTF(int codigo);
// "Erro Transação: 5302 - Cartão vencido"; a code without a text ends at the dash.
[[nodiscard]] QString MensagemErroTransacao(int codigo);

} // namespace kiv::payments::tef::auttar
