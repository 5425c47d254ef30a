-- Codes of the fiscal printers, kept by the company settings of the configuration tool.
create table impressoras_codigo (
  id_impressoras_codigo serial primary key,
  codigo varchar(20),
  numero_serie varchar(40),
  modelo varchar(40)
);
