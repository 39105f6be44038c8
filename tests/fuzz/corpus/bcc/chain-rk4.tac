8
  load $3 %time
  load $5 @dt
  loadi $6 2
  $4 = (divide $5 $6)
  $2 = (plus $3 $4)
  loadi $7 5
  $1 = (lt $2 $7)
  br $1 L1
  loadi $0 0
  jmp L0
 L1:
  loadi $8 2
  load $9 %drive#2
  $0 = (times $8 $9)
  jmp L0
 L0:
  store %gain#2 $0
11111111-2222-4333-8444-555555555551 %gain#2 10
  load $3 %time
  load $5 @dt
  loadi $6 2
  $4 = (divide $5 $6)
  $2 = (plus $3 $4)
  loadi $7 5
  $1 = (lt $2 $7)
  br $1 L1
  loadi $0 0
  jmp L0
 L1:
  loadi $8 2
  load $9 %drive#4
  $0 = (times $8 $9)
  jmp L0
 L0:
  store %gain#4 $0
11111111-2222-4333-8444-555555555551 %gain#4 10
  load $3 %time
  load $4 @dt
  $2 = (plus $3 $4)
  loadi $5 5
  $1 = (lt $2 $5)
  br $1 L1
  loadi $0 0
  jmp L0
 L1:
  loadi $6 2
  load $7 %drive#6
  $0 = (times $6 $7)
  jmp L0
 L0:
  store %gain#6 $0
11111111-2222-4333-8444-555555555551 %gain#6 8
  load $3 %time
  load $4 @dt
  $2 = (plus $3 $4)
  loadi $5 5
  $1 = (lt $2 $5)
  br $1 L1
  loadi $0 0
  jmp L0
 L1:
  loadi $6 2
  load $7 %drive#0
  $0 = (times $6 $7)
  jmp L0
 L0:
  store %gain#0 $0
11111111-2222-4333-8444-555555555551 %gain#0 8
  load $1 @dt
  load $3 %w
  $2 = (minus $3)
  $0 = (times $1 $2)
  store %V#1 $0
11111111-2222-4333-8444-555555555552 %V#1 4
  load $1 %V
  load $3 %V#1
  loadi $4 2
  $2 = (divide $3 $4)
  $0 = (plus $1 $2)
  store %V#2 $0
11111111-2222-4333-8444-555555555552 %V#2 5
  load $1 %k#2
  load $3 %V#2
  loadi $4 70
  $2 = (plus $3 $4)
  $0 = (times $1 $2)
  store %w#2 $0
11111111-2222-4333-8444-555555555552 %w#2 5
  load $1 @dt
  load $3 %w#2
  $2 = (minus $3)
  $0 = (times $1 $2)
  store %V#3 $0
11111111-2222-4333-8444-555555555552 %V#3 4
  load $1 %V
  load $3 %V#3
  loadi $4 2
  $2 = (divide $3 $4)
  $0 = (plus $1 $2)
  store %V#4 $0
11111111-2222-4333-8444-555555555552 %V#4 5
  load $1 %k#4
  load $3 %V#4
  loadi $4 70
  $2 = (plus $3 $4)
  $0 = (times $1 $2)
  store %w#4 $0
11111111-2222-4333-8444-555555555552 %w#4 5
  load $1 @dt
  load $3 %w#4
  $2 = (minus $3)
  $0 = (times $1 $2)
  store %V#5 $0
11111111-2222-4333-8444-555555555552 %V#5 4
  load $1 %V
  load $2 %V#5
  $0 = (plus $1 $2)
  store %V#6 $0
11111111-2222-4333-8444-555555555552 %V#6 3
  load $1 %k#6
  load $3 %V#6
  loadi $4 70
  $2 = (plus $3 $4)
  $0 = (times $1 $2)
  store %w#6 $0
11111111-2222-4333-8444-555555555552 %w#6 5
  load $1 @dt
  load $3 %w#6
  $2 = (minus $3)
  $0 = (times $1 $2)
  store %V#7 $0
11111111-2222-4333-8444-555555555552 %V#7 4
  load $1 %V
  load $4 %V#1
  loadi $7 2
  load $8 %V#3
  $6 = (times $7 $8)
  loadi $11 2
  load $12 %V#5
  $10 = (times $11 $12)
  load $13 %V#7
  $9 = (plus $10 $13)
  $5 = (plus $6 $9)
  $3 = (plus $4 $5)
  loadi $14 6
  $2 = (divide $3 $14)
  $0 = (plus $1 $2)
  store %V#0 $0
11111111-2222-4333-8444-555555555552 %V#0 15
  load $1 %k#0
  load $3 %V#0
  loadi $4 70
  $2 = (plus $3 $4)
  $0 = (times $1 $2)
  store %w#0 $0
11111111-2222-4333-8444-555555555552 %w#0 5
