// Audit rows of the table "logs", written on the second connection so they stand whatever
// happens to the main connection's transaction.
#pragma once

#include <QDateTime>
#include <QString>

namespace kiv::shell {

class TDMSeparado;

struct LogRecord {
    QString tabela;     // area or table, upper case ("CONTAS A RECEBER")
    QString descricao;  // what was done, with the values concerned
    QString motivo;     // why ("RECUPERAÇÃO DE PEDIDO")
    QString tipo;       // "ALERTA", "ERRO", or empty
    QDateTime quando;   // when it happened, for a row written later; invalid: the server's time now
};

// Appends one row with the server's date and time and the user's name; one append, one post.
void gravaLog(TDMSeparado& separado, const QString& usuario, const LogRecord& record);

} // namespace kiv::shell
